// The page's side of the workers: one control worker that keeps the controls in force and the
// whole picture (changes, picks, looks, files), and a pool of render workers that each render
// a band of rows. The effect is a function of each pixel alone, so the bands put together are
// the whole frame's pixels. Renders are coalesced: while one runs, only the latest controls
// wait, and they are rendered as soon as it ends.
"use strict";

class EngineWorker {
  constructor(url) {
    this.worker = new Worker(url);
    this.pending = new Map();
    this.nextId = 1;
    this.worker.onmessage = (event) => {
      const { id, ok, message, controls } = event.data;
      const waiting = this.pending.get(id);
      this.pending.delete(id);
      if (ok) {
        waiting.resolve(event.data);
      } else {
        const error = new Error(message);
        error.controls = controls;
        waiting.reject(error);
      }
    };
  }

  request(kind, fields = {}, transfer = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, kind, ...fields }, transfer);
    });
  }
}

// Render workers: one per core, at most twelve (a 1080p frame takes about 260 ms on one core
// in the scalar WebAssembly renderer; twelve bands are shown within 50 ms and leave cores to
// the page and the machine). A picture with fewer rows than workers takes fewer bands.
function renderWorkerCount() {
  return Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 12));
}

// The bands' histograms (buffers of unsigned 32-bit counts, as many bins each) added up.
function sumOfCounts(buffers) {
  const sum = new Uint32Array(buffers.length > 0 ? buffers[0].byteLength / 4 : 0);
  for (const buffer of buffers) {
    const counts = new Uint32Array(buffer);
    for (let bin = 0; bin < sum.length; bin++) sum[bin] += counts[bin];
  }
  return sum;
}

class Engine {
  constructor(workerSource) {
    const url = URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
    this.control = new EngineWorker(url);
    this.renderers = Array.from({ length: renderWorkerCount() }, () => new EngineWorker(url));
    this.controlQueue = Promise.resolve();
    this.bands = [];
    this.width = 0;
    this.height = 0;
  }

  // Control requests run one after the other in the order they were made.
  controlRequest(kind, fields = {}, transfer = []) {
    const result = this.controlQueue.then(() => this.control.request(kind, fields, transfer));
    this.controlQueue = result.catch(() => {});
    return result;
  }

  // Hands the picture to the control worker whole and to each render worker as its band of
  // rows: {width, height, rgba} in canvas order, or, for a frame of a Y4M clip, its pixels
  // `coded` as the clip's reader gives them ({format, rowBytes, bytes}).
  async setPicture(picture) {
    const { width, height, coded } = picture;
    const rowBytes = coded ? coded.rowBytes : width * 4;
    const pixels = coded ? coded.bytes : picture.rgba.buffer;
    const fields = (rows, data) => (coded ? { width, height: rows, format: coded.format, bytes: data } : { width, height: rows, rgba: data });
    const count = Math.min(this.renderers.length, height);
    const bands = [];
    for (let i = 0; i < count; i++) {
      const first = Math.floor((height * i) / count);
      const last = Math.floor((height * (i + 1)) / count);
      bands.push({ worker: this.renderers[i], first, rows: last - first });
    }
    const whole = pixels.slice(0);
    await Promise.all([
      this.controlRequest("picture", fields(height, whole), [whole]),
      ...bands.map((band) => {
        const part = pixels.slice(band.first * rowBytes, (band.first + band.rows) * rowBytes);
        return band.worker.request("picture", fields(band.rows, part), [part]);
      }),
    ]);
    this.bands = bands;
    this.width = width;
    this.height = height;
  }

  // Hands the reference (RGBA, canvas order) to the control worker, which alone matches.
  async setReference(width, height, rgba) {
    const whole = rgba.slice(0);
    await this.controlRequest("reference", { width, height, rgba: whole }, [whole]);
  }

  // The picture rendered with `values`, as bands of RGBA rows (canvas order), with the
  // module's own counts of the input luma summed over the bands.
  async render(values) {
    const bands = this.bands;
    const replies = await Promise.all(bands.map((band) => band.worker.request("render", { values })));
    const parts = replies.map((reply, i) => ({
      first: bands[i].first,
      rows: bands[i].rows,
      rgba: new Uint8ClampedArray(reply.rgba),
    }));
    const inputCounts = sumOfCounts(replies.map((reply) => reply.inputCounts));
    return { width: this.width, height: this.height, bands: parts, inputCounts };
  }

  // The luma counts of the latest render's output, summed over the bands. They are counted
  // after the render, so that the picture is shown first.
  async outputCounts() {
    const replies = await Promise.all(this.bands.map((band) => band.worker.request("outputCounts")));
    return sumOfCounts(replies.map((reply) => reply.outputCounts));
  }
}
