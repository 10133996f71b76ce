// The worker's requests of the scopes panel, added to engine_worker.js's table: a render
// worker counts its band, the control worker draws the whole picture's scopes from the sums.
"use strict";

const scopeCallsOf = (() => {
  let calls = null;
  return (engine) => {
    calls ??= {
      counts: engine.cwrap("designer_scope_counts", "number", ["number", "number", "number"]),
      spanSize: engine.cwrap("designer_scope_span_size", "number", ["number"]),
      sums: engine.cwrap("designer_scope_sums", "number", ["number"]),
      draw: engine.cwrap("designer_draw_scope", "number", ["number", "number"]),
      width: engine.cwrap("designer_scope_width", "number", []),
      height: engine.cwrap("designer_scope_height", "number", []),
    };
    return calls;
  };
})();

Object.assign(requests, {
  // The counts of scope `shown` (an index of the description's scopes) of the band's picture,
  // or of its latest render when `output`. (A request's own `kind` names the request.)
  scopeCounts(state, { output, matrix, shown }) {
    const scope = scopeCallsOf(state.engine);
    const address = scope.counts(output ? 1 : 0, matrix, shown);
    if (address === 0) throw new Error(state.engine.UTF8ToString(state.call.text()));
    return { counts: new Uint32Array(state.engine.HEAPU8.buffer, address, scope.spanSize(shown)).slice().buffer };
  },
  // Scope `shown` drawn from the whole picture's counts of it, in canvas order.
  drawScope(state, { sums, matrix, shown }) {
    const { engine, call } = state;
    const scope = scopeCallsOf(engine);
    const target = scope.sums(shown);
    if (target === 0) throw new Error(engine.UTF8ToString(call.text()));
    new Uint32Array(engine.HEAPU8.buffer, target, scope.spanSize(shown)).set(new Uint32Array(sums));
    const address = scope.draw(shown, matrix);
    if (address === 0) throw new Error(engine.UTF8ToString(call.text()));
    const width = scope.width();
    const height = scope.height();
    const rgba = heapBytes(engine).slice(address, address + width * height * 4);
    swapRedBlue(rgba);
    return { width, height, rgba: rgba.buffer };
  },
});
