// The picture on the #view canvas: the rendered pixels as they are, or with the split view on,
// `before` (the picture as it came in, or the reference at the picture's size) left of the
// split and the rendered picture right of it.
"use strict";

// `after` holds the rendered picture as bands of rows, each painted where it belongs.
function paintView(canvas, before, after, split, splitPercent) {
  if (canvas.width !== after.width || canvas.height !== after.height) {
    canvas.width = after.width;
    canvas.height = after.height;
  }
  const context = canvas.getContext("2d");
  for (const band of after.bands) {
    if (band.rows > 0) context.putImageData(new ImageData(band.rgba, after.width, band.rows), 0, band.first);
  }
  if (!split) return;
  const x = Math.round((after.width * splitPercent) / 100);
  if (x > 0) context.putImageData(new ImageData(before.rgba, before.width, before.height), 0, 0, 0, 0, x, before.height);
  context.fillStyle = "#ffffff";
  context.fillRect(Math.min(x, after.width - 1), 0, 1, after.height);
}
