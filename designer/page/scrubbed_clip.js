// What every clip that the page scrubs has: the slider, its label and readout, and seeks that
// coalesce: a seek asked for while another runs replaces any waiting one, so a dragged slider
// shows the frame it rests on without working through every frame it passed. Each kind of clip
// says how it shows the frame at a slider position, in show(at).
"use strict";

class ScrubbedClip {
  // `onFrame(picture)` gets each frame that a scrub lands on.
  constructor(slider, label, readout, onFrame) {
    this.slider = slider;
    this.label = label;
    this.readout = readout;
    this.onFrame = onFrame;
    this.wanted = null;
    this.seeking = null;
  }

  // The slider set for this clip: its label and range, at the range's start.
  setSlider(label, min, max, step) {
    this.label.textContent = label;
    Object.assign(this.slider, { min: String(min), max: String(max), step: String(step), value: String(min) });
  }

  seek(at) {
    this.wanted = at;
    if (!this.seeking) this.seeking = this.seekLatest().finally(() => (this.seeking = null));
    return this.seeking;
  }

  async seekLatest() {
    while (this.wanted !== null) {
      const at = this.wanted;
      this.wanted = null;
      await this.onFrame(await this.show(at));
    }
  }
}
