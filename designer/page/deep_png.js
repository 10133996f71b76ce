// 16-bit PNG files, which the browser decodes only to 8 bits by truncating each sample: the page
// takes their chunks apart and inflates the image data itself, and the WebAssembly program
// unfilters it and rounds the samples as ovhost does (deep_png.h).
"use strict";

const kPngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// {layout, compressed} of a 16-bit PNG, the layout as designer_deep_png takes it and the
// IDAT chunks' data joined; null for any other file, which the browser decodes.
function deepPngParts(bytes) {
  if (bytes.length < 8 || kPngSignature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let layout = null;
  const idat = [];
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (data.length !== length) return null;
    if (type === "IHDR") {
      if (length < 13 || data[8] !== 16) return null;
      layout = {
        width: view.getUint32(at + 8),
        height: view.getUint32(at + 12),
        colourType: data[9],
        interlaced: data[12] === 1,
        keyed: false,
        key: [0, 0, 0],
      };
    } else if (type === "tRNS" && layout && length >= 2) {
      const samples = layout.colourType === 0 ? 1 : 3;
      if (length >= samples * 2) {
        layout.keyed = true;
        for (let k = 0; k < samples; k++) layout.key[k] = view.getUint16(at + 8 + 2 * k);
      }
    } else if (type === "IDAT") {
      idat.push(data);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!layout) return null;
  const compressed = new Uint8Array(idat.reduce((sum, part) => sum + part.length, 0));
  idat.reduce((at, part) => (compressed.set(part, at), at + part.length), 0);
  return { layout, compressed };
}

// The image data inflated by the browser's own zlib stream decoder.
async function inflatedPngData(compressed, fileName) {
  try {
    const stream = new Blob([compressed]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch (error) {
    throw new Error(`${fileName}: the PNG's image data is damaged`);
  }
}
