// Pictures in and out of the page: a dropped or chosen file decoded by the browser as it is
// stored (no colour management, alpha not premultiplied), a 16-bit PNG as ovhost decodes it
// (deep_png.js), and the picker's rectangle on the CSS-scaled #view canvas, in the picture's
// own pixel coordinates.
"use strict";

const kMaxPictureSide = 8192;

function checkPictureSize(width, height, fileName) {
  if (width === 0 || height === 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    throw new Error(`${fileName}: ${width}x${height} is not a size the designer takes (1 to ${kMaxPictureSide} pixels a side)`);
  }
}

// `decodeDeep(layout, data)` gives the RGBA of a 16-bit PNG from its inflated image data.
async function decodePicture(arrayBuffer, fileName, decodeDeep) {
  const deep = deepPngParts(new Uint8Array(arrayBuffer));
  if (deep) {
    const { width, height } = deep.layout;
    checkPictureSize(width, height, fileName);
    const data = await inflatedPngData(deep.compressed, fileName);
    return { width, height, rgba: new Uint8ClampedArray(await decodeDeep(deep.layout, data)) };
  }
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([arrayBuffer]), {
      colorSpaceConversion: "none",
      premultiplyAlpha: "none",
    });
  } catch (error) {
    throw new Error(`${fileName}: not a picture that this browser can read (a PNG or JPEG file)`);
  }
  const { width, height } = bitmap;
  try {
    checkPictureSize(width, height, fileName);
  } catch (error) {
    bitmap.close();
    throw error;
  }
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const rgba = context.getImageData(0, 0, width, height).data;
  return { width, height, rgba: new Uint8ClampedArray(rgba.buffer) };
}

// The picture pixel under a pointer event on `canvas`, clamped to the picture.
function picturePixelAt(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * canvas.width) / box.width);
  const y = Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
  return { x: Math.max(0, Math.min(canvas.width - 1, x)), y: Math.max(0, Math.min(canvas.height - 1, y)) };
}

// The picker on #view: `armed()` tells whether a pick is wanted; `onPick(x, y, w, h)` gets the
// area, a single pixel for a click. `marquee` shows the rectangle while it is dragged. From the
// keyboard, the arrow keys move a one-pixel cursor (Shift: ten pixels) and Enter picks it.
class AreaPicker {
  constructor(canvas, marquee, armed, onPick) {
    this.canvas = canvas;
    this.marquee = marquee;
    this.cursor = null;
    canvas.addEventListener("keydown", (event) => {
      if (!armed() || !this.cursor) return;
      const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
      const step = steps[event.key];
      if (step) {
        const size = event.shiftKey ? 10 : 1;
        this.cursor = {
          x: Math.max(0, Math.min(canvas.width - 1, this.cursor.x + step[0] * size)),
          y: Math.max(0, Math.min(canvas.height - 1, this.cursor.y + step[1] * size)),
        };
        this.start = this.cursor;
        this.show(this.cursor);
        this.start = null;
        event.preventDefault();
      } else if (event.key === "Enter" || event.key === " ") {
        const { x, y } = this.cursor;
        this.stop();
        event.preventDefault();
        onPick(x, y, 1, 1);
      }
    });
    canvas.addEventListener("pointerdown", (event) => {
      if (!armed() || event.button !== 0) return;
      this.start = picturePixelAt(canvas, event);
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
      this.show(this.start);
    });
    canvas.addEventListener("pointermove", (event) => {
      if (this.start) this.show(picturePixelAt(canvas, event));
    });
    canvas.addEventListener("pointerup", (event) => {
      if (!this.start) return;
      const area = this.area(picturePixelAt(canvas, event));
      this.start = null;
      this.marquee.hidden = true;
      canvas.releasePointerCapture(event.pointerId);
      onPick(area.x, area.y, area.w, area.h);
    });
  }

  // Armed: the canvas takes the keyboard, with the cursor in the middle of the picture.
  startKeyboard() {
    this.canvas.tabIndex = 0;
    this.cursor = { x: Math.floor(this.canvas.width / 2), y: Math.floor(this.canvas.height / 2) };
    this.start = this.cursor;
    this.show(this.cursor);
    this.start = null;
    this.canvas.focus();
  }

  stop() {
    this.cursor = null;
    this.start = null;
    this.marquee.hidden = true;
    this.canvas.tabIndex = -1;
  }

  area(end) {
    const x = Math.min(this.start.x, end.x);
    const y = Math.min(this.start.y, end.y);
    return { x, y, w: Math.abs(end.x - this.start.x) + 1, h: Math.abs(end.y - this.start.y) + 1 };
  }

  show(end) {
    const area = this.area(end);
    const box = this.canvas.getBoundingClientRect();
    const parent = this.marquee.parentElement.getBoundingClientRect();
    const sx = box.width / this.canvas.width;
    const sy = box.height / this.canvas.height;
    Object.assign(this.marquee.style, {
      left: `${box.left - parent.left + area.x * sx}px`,
      top: `${box.top - parent.top + area.y * sy}px`,
      width: `${area.w * sx}px`,
      height: `${area.h * sy}px`,
    });
    this.marquee.hidden = false;
  }
}

function downloadText(text, fileName) {
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
