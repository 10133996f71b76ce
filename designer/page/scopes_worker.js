// The worker's requests of the scopes panel, added to engine_worker.js's table: a render
// worker counts its band, the control worker draws the whole picture's scopes from the sums.
"use strict";

const scopeCallsOf = (() => {
  let calls = null;
  return (engine) => {
    calls ??= {
      counts: engine.cwrap("designer_scope_counts", "number", ["number", "number"]),
      countsSize: engine.cwrap("designer_scope_counts_size", "number", []),
      sums: engine.cwrap("designer_scope_sums", "number", []),
      draw: engine.cwrap("designer_draw_scope", "number", ["number", "number"]),
      width: engine.cwrap("designer_scope_width", "number", []),
      height: engine.cwrap("designer_scope_height", "number", []),
    };
    return calls;
  };
})();

Object.assign(requests, {
  // The scope counts of the band's picture, or of its latest render when `output`.
  scopeCounts(state, { output, matrix }) {
    const scope = scopeCallsOf(state.engine);
    const address = scope.counts(output ? 1 : 0, matrix);
    if (address === 0) throw new Error(state.engine.UTF8ToString(state.call.text()));
    return { counts: new Uint32Array(state.engine.HEAPU8.buffer, address, scope.countsSize()).slice().buffer };
  },
  // The scopes `kinds` drawn from the whole picture's counts, in canvas order.
  drawScopes(state, { sums, matrix, kinds }) {
    const scope = scopeCallsOf(state.engine);
    const size = scope.countsSize();
    new Uint32Array(state.engine.HEAPU8.buffer, scope.sums(), size).set(new Uint32Array(sums));
    const pictures = kinds.map((kind) => {
      const address = scope.draw(kind, matrix);
      if (address === 0) throw new Error(state.engine.UTF8ToString(state.call.text()));
      const width = scope.width();
      const height = scope.height();
      const rgba = heapBytes(state.engine).slice(address, address + width * height * 4);
      swapRedBlue(rgba);
      return { width, height, rgba: rgba.buffer };
    });
    return { pictures };
  },
});
