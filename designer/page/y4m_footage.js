// A Y4M clip, read by the WebAssembly program itself (the control worker) a frame at a time as
// ovhost reads it, and scrubbed by frame number with the slider that a played clip uses: the
// frame it lands on, in the format that ovhost renders such a frame in, is the picture graded.
"use strict";

class Y4mFootage extends ScrubbedClip {
  // `onFrame(picture)` gets each frame that a scrub lands on: {width, height, rgba, coded}.
  constructor(engine, slider, label, readout, onFrame) {
    super(slider, label, readout, onFrame);
    this.engine = engine;
    this.frames = 0;
  }

  // Opens the clip and shows its first frame; rejects with the reader's message for a clip that
  // it refuses. Resolves with why the clip ends before the end of the file, or "".
  async open(file) {
    const { frames, fault } = await this.engine.controlRequest("clipOpen", { file });
    this.frames = frames;
    this.setSlider("Frame", 1, frames, 1);
    await this.seek(1);
    return fault;
  }

  // Frame `number` (from 1).
  async show(number) {
    const frame = await this.engine.controlRequest("clipFrame", { number });
    this.readout.textContent = `${number} of ${this.frames}`;
    return { width: frame.width, height: frame.height, rgba: new Uint8ClampedArray(frame.rgba), coded: frame.coded };
  }
}
