// A Y4M clip, read by the WebAssembly program itself (the control worker) a frame at a time as
// ovhost reads it, and scrubbed by frame number with the slider that a played clip uses: the
// frame it lands on, in the format that ovhost renders such a frame in, is the picture graded.
"use strict";

class Y4mFootage {
  // `onFrame(picture)` gets each frame that a scrub lands on: {width, height, rgba, coded}.
  constructor(engine, slider, label, readout, onFrame) {
    this.engine = engine;
    this.slider = slider;
    this.label = label;
    this.readout = readout;
    this.onFrame = onFrame;
    this.frames = 0;
    this.wanted = null;
    this.seeking = null;
  }

  // Opens the clip and shows its first frame; rejects with the reader's message for a clip that
  // it refuses. Resolves with why the clip ends before the end of the file, or "".
  async open(file) {
    const { frames, fault } = await this.engine.controlRequest("clipOpen", { file });
    this.frames = frames;
    this.label.textContent = "Frame";
    Object.assign(this.slider, { min: "1", max: String(frames), step: "1", value: "1" });
    await this.seek(1);
    return fault;
  }

  // Shows frame `number` (from 1); a seek asked for while another runs replaces any waiting one.
  seek(number) {
    this.wanted = number;
    if (!this.seeking) this.seeking = this.seekLatest().finally(() => (this.seeking = null));
    return this.seeking;
  }

  async seekLatest() {
    while (this.wanted !== null) {
      const number = this.wanted;
      this.wanted = null;
      const frame = await this.engine.controlRequest("clipFrame", { number });
      this.readout.textContent = `${number} of ${this.frames}`;
      await this.onFrame({ width: frame.width, height: frame.height, rgba: new Uint8ClampedArray(frame.rgba), coded: frame.coded });
    }
  }
}
