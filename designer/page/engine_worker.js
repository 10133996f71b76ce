// The worker around one instance of the WebAssembly program (createDesignerEngine, placed
// before this script in the worker's source). The page sends one request at a time per
// worker and gets one reply each: {id, ok, message, ...}.
"use strict";

const enginePromise = createDesignerEngine().then((engine) => {
  const call = {
    start: engine.cwrap("designer_start", "number", []),
    text: engine.cwrap("designer_text", "number", []),
    description: engine.cwrap("designer_description", "number", []),
    readValues: engine.cwrap("designer_read_values", null, []),
    values: engine.cwrap("designer_values", "number", []),
    paramCount: engine.cwrap("designer_param_count", "number", []),
    uiFlags: engine.cwrap("designer_ui_flags", "number", []),
    writeValues: engine.cwrap("designer_write_values", null, []),
    picture: engine.cwrap("designer_picture", "number", ["number", "number"]),
    pictureIn: engine.cwrap("designer_picture_in", "number", ["number", "number", "number"]),
    pictureFormat: engine.cwrap("designer_picture_format", "number", []),
    pictureRowBytes: engine.cwrap("designer_picture_row_bytes", "number", []),
    pictureAsBgra: engine.cwrap("designer_picture_as_bgra", "number", []),
    clipOpen: engine.cwrap("designer_clip_open", "number", ["string"]),
    clipFrames: engine.cwrap("designer_clip_frames", "number", []),
    clipFrame: engine.cwrap("designer_clip_frame", "number", ["number"]),
    pictureData: engine.cwrap("designer_picture_data", "number", []),
    reference: engine.cwrap("designer_reference", "number", ["number", "number"]),
    match: engine.cwrap("designer_match", "number", ["number"]),
    pictureWidth: engine.cwrap("designer_picture_width", "number", []),
    pictureHeight: engine.cwrap("designer_picture_height", "number", []),
    chart: engine.cwrap("designer_chart", "number", []),
    deepPngData: engine.cwrap("designer_deep_png_data", "number", ["number"]),
    deepPng: engine.cwrap("designer_deep_png", "number", Array(8).fill("number")),
    render: engine.cwrap("designer_render", "number", []),
    outputCounts: engine.cwrap("designer_output_counts", "number", []),
    inputCounts: engine.cwrap("designer_input_counts", "number", []),
    histogramBins: engine.cwrap("designer_histogram_bins", "number", []),
    set: engine.cwrap("designer_set", "number", ["number", "string"]),
    press: engine.cwrap("designer_press", "number", ["number"]),
    pick: engine.cwrap("designer_pick", "number", ["number", "number", "number", "number", "number"]),
    loadLook: engine.cwrap("designer_load_look", "number", ["string", "string"]),
    demoLook: engine.cwrap("designer_demo_look", "number", []),
    lookText: engine.cwrap("designer_look_text", "number", []),
    cubeText: engine.cwrap("designer_cube_text", "number", []),
  };
  if (call.start() !== 0) throw new Error(engine.UTF8ToString(call.text()));
  return { engine, call };
});

// The memory may have grown since the last view was taken: a view is made for each use.
function heapBytes(engine) {
  return new Uint8Array(engine.HEAPU8.buffer);
}

function checked({ engine, call }, result) {
  if (result !== 0) throw new Error(engine.UTF8ToString(call.text()));
}

// The controls in force: the value of every parameter and its uiFlags.
function controlsOf({ engine, call }) {
  call.readValues();
  const values = Array.from(new Float64Array(engine.HEAPU8.buffer, call.values(), call.paramCount()));
  const uiFlags = Array.from(new Uint32Array(engine.HEAPU8.buffer, call.uiFlags(), call.paramCount()));
  return { values, uiFlags };
}

// RGBA (canvas order) and "bgra" (the module's 8-bit order) differ by a swap of red and blue.
function swapRedBlue(bytes) {
  const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength >> 2);
  for (let i = 0; i < words.length; i++) {
    const p = words[i];
    words[i] = (p & 0xff00ff00) | ((p >>> 16) & 0xff) | ((p & 0xff) << 16);
  }
}

// `make` is call.picture or call.reference: the frame to fill, at the address it returns.
function setPicture(state, width, height, rgba, make = state.call.picture) {
  const { engine, call } = state;
  const address = make(width, height);
  if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
  const target = heapBytes(engine).subarray(address, address + width * height * 4);
  target.set(new Uint8Array(rgba));
  swapRedBlue(target);
}

function pictureRgba({ engine, call }) {
  const width = call.pictureWidth();
  const height = call.pictureHeight();
  const address = call.pictureData();
  const copy = heapBytes(engine).slice(address, address + width * height * 4);
  swapRedBlue(copy);
  return { width, height, rgba: copy.buffer };
}

const requests = {
  // The effect's vocabulary that the page builds itself from.
  description(state) {
    checked(state, state.call.description());
    return { description: JSON.parse(state.engine.UTF8ToString(state.call.text())) };
  },
  controls(state) {
    return controlsOf(state);
  },
  set(state, { changes }) {
    for (const [index, value] of changes) checked(state, state.call.set(index, String(value)));
    return controlsOf(state);
  },
  press(state, { index }) {
    checked(state, state.call.press(index));
    return controlsOf(state);
  },
  pick(state, { index, x, y, w, h }) {
    checked(state, state.call.pick(index, x, y, w, h));
    return controlsOf(state);
  },
  loadLook(state, { text, fileName }) {
    checked(state, state.call.loadLook(text, fileName));
    return controlsOf(state);
  },
  demoLook(state) {
    checked(state, state.call.demoLook());
    return controlsOf(state);
  },
  lookText(state) {
    checked(state, state.call.lookText());
    return { text: state.engine.UTF8ToString(state.call.text()) };
  },
  cubeText(state) {
    checked(state, state.call.cubeText());
    return { text: state.engine.UTF8ToString(state.call.text()) };
  },
  chart(state) {
    checked(state, state.call.chart());
    return pictureRgba(state);
  },
  // The picture in canvas order (`rgba`), or in a registered format (`format`, `bytes`).
  picture(state, { width, height, rgba, format, bytes }) {
    if (bytes) {
      const { engine, call } = state;
      const address = call.pictureIn(width, height, format);
      if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
      heapBytes(engine).set(new Uint8Array(bytes), address);
    } else {
      setPicture(state, width, height, rgba);
    }
    return {};
  },
  // Opens the Y4M clip in `file` (a File, read a slice at a time): its frame count and size,
  // and why it ends early if it does.
  clipOpen(state, { file }) {
    const { engine, call } = state;
    // A clip refused leaves the one open as it was, reading its own file.
    const previous = self.designerFile;
    self.designerFile = file;
    try {
      checked(state, call.clipOpen(file.name));
    } catch (error) {
      self.designerFile = previous;
      throw error;
    }
    return { frames: call.clipFrames(), fault: engine.UTF8ToString(call.text()) };
  },
  // Frame `number` of the clip made the picture: its pixels in the reader's format, and as
  // the page shows it before the look (canvas order).
  clipFrame({ engine, call }, { number }) {
    const address = call.clipFrame(number);
    if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
    const width = call.pictureWidth();
    const height = call.pictureHeight();
    const rowBytes = call.pictureRowBytes();
    const bytes = heapBytes(engine).slice(address, address + rowBytes * height);
    const shown = call.pictureAsBgra();
    if (shown === 0) throw new Error(engine.UTF8ToString(call.text()));
    const rgba = heapBytes(engine).slice(shown, shown + width * height * 4);
    swapRedBlue(rgba);
    return { width, height, rgba: rgba.buffer, coded: { format: call.pictureFormat(), rowBytes, bytes: bytes.buffer } };
  },
  // A 16-bit PNG's pixels from its inflated image data (deep_png.h), in canvas order.
  deepPng({ engine, call }, { layout, data }) {
    const address = call.deepPngData(data.byteLength);
    if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
    heapBytes(engine).set(new Uint8Array(data), address);
    const { width, height, colourType, interlaced, keyed, key } = layout;
    const pixels = call.deepPng(width, height, colourType, interlaced ? 1 : 0, keyed ? 1 : 0, ...key);
    if (pixels === 0) throw new Error(engine.UTF8ToString(call.text()));
    const rgba = heapBytes(engine).slice(pixels, pixels + width * height * 4);
    swapRedBlue(rgba);
    return { rgba: rgba.buffer };
  },
  reference(state, { width, height, rgba }) {
    setPicture(state, width, height, rgba, state.call.reference);
    return {};
  },
  // The look that brings the picture to the reference, with each range's outcome as text.
  match(state, { saturation }) {
    checked(state, state.call.match(saturation ? 1 : 0));
    const report = state.engine.UTF8ToString(state.call.text());
    return { ...controlsOf(state), report };
  },
  // The controls as they were before a change, taken back as they stand.
  restoreValues(state, { values }) {
    new Float64Array(state.engine.HEAPU8.buffer, state.call.values(), state.call.paramCount()).set(values);
    state.call.writeValues();
    return controlsOf(state);
  },
  // Renders the band held with the controls given; the band's pixels come back in canvas order.
  render(state, { values }) {
    const { engine, call } = state;
    new Float64Array(engine.HEAPU8.buffer, call.values(), call.paramCount()).set(values);
    call.writeValues();
    const address = call.render();
    if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
    const size = call.pictureWidth() * call.pictureHeight() * 4;
    const rgba = heapBytes(engine).slice(address, address + size);
    swapRedBlue(rgba);
    const inputCounts = new Uint32Array(engine.HEAPU8.buffer, call.inputCounts(), call.histogramBins()).slice();
    return { rgba: rgba.buffer, inputCounts: inputCounts.buffer };
  },
  // The luma counts of the band's latest render.
  outputCounts(state) {
    const address = state.call.outputCounts();
    if (address === 0) throw new Error(state.engine.UTF8ToString(state.call.text()));
    return { outputCounts: new Uint32Array(state.engine.HEAPU8.buffer, address, state.call.histogramBins()).slice().buffer };
  },
};

// A request of several changes may fail after some of them took effect: its failure carries
// the controls as they now are, for the page to show and render.
const kChanging = new Set(["set", "press", "pick", "loadLook", "demoLook", "match", "restoreValues"]);

self.onmessage = async (event) => {
  const { id, kind } = event.data;
  let state = null;
  try {
    state = await enginePromise;
    const reply = requests[kind](state, event.data);
    const transfer = ["rgba", "outputCounts", "inputCounts", "counts"].filter((k) => reply[k]).map((k) => reply[k]);
    if (reply.coded) transfer.push(reply.coded.bytes);
    self.postMessage({ id, ok: true, ...reply }, transfer);
  } catch (error) {
    const failure = { id, ok: false, message: String(error && error.message ? error.message : error) };
    if (state && kChanging.has(kind)) failure.controls = controlsOf(state);
    self.postMessage(failure);
  }
};
