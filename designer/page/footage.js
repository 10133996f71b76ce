// A clip that the browser plays (MP4, WebM) in a <video> element, scrubbed with a slider: the
// frame at the playhead, as the browser's decoder gives it, is the picture that is graded.
"use strict";

class Footage extends ScrubbedClip {
  // `onFrame(picture)` gets each frame that a scrub lands on: {width, height, rgba}.
  constructor(video, slider, label, readout, onFrame) {
    super(slider, label, readout, onFrame);
    this.video = video;
    this.url = null;
  }

  // Opens the clip and shows its first frame; rejects for a file the browser cannot play.
  async open(blob, fileName) {
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = URL.createObjectURL(blob);
    this.video.src = this.url;
    try {
      await this.until("loadeddata");
    } catch (error) {
      throw new Error(`${fileName}: not a clip that this browser can play (an MP4 or WebM file)`);
    }
    this.setSlider("Playhead (s)", 0, this.video.duration, "any");
    await this.seek(0);
  }

  // The frame at `seconds`.
  async show(seconds) {
    if (this.video.currentTime !== seconds) {
      const seeked = this.until("seeked");
      this.video.currentTime = seconds;
      await seeked;
    }
    this.readout.textContent = `${this.video.currentTime.toFixed(3)} s`;
    return this.frame();
  }

  frame() {
    const { videoWidth: width, videoHeight: height } = this.video;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(this.video, 0, 0);
    return { width, height, rgba: new Uint8ClampedArray(context.getImageData(0, 0, width, height).data.buffer) };
  }

  // Resolves at the element's event `kind`, rejects at its error.
  until(kind) {
    return new Promise((resolve, reject) => {
      const done = (handler) => () => {
        this.video.removeEventListener(kind, onEvent);
        this.video.removeEventListener("error", onError);
        handler();
      };
      const onEvent = done(resolve);
      const onError = done(() => reject(this.video.error));
      this.video.addEventListener(kind, onEvent);
      this.video.addEventListener("error", onError);
    });
  }
}
