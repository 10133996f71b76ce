// A range's colour wheel: the chroma plane with U to the right and V up, painted with the
// colour of each direction, and a puck at the range's balance. The effect pulls a range
// towards chroma (cos a, -sin a) for a balance angle a, so the puck sits at that chroma point
// and each direction on the wheel shows the colour it pushes toward. The rim is magnitude 100.
"use strict";

// The chroma (in the working format's units) that the rim is painted with: vivid, not clipped much.
const kWheelChromaAtRim = 0.3;
// Arrow keys move the puck by this fraction of the rim's radius (Shift: five times as far).
const kWheelKeyStep = 0.01;

// The wheel is drawn with the matrix's coefficients to six decimals: plenty for a guide to the
// directions, and the pixels of the guide's picture (docs/designer.png); the full coefficients
// move two of them by one level.
function wheelMatrix(bt601) {
  const sixDecimals = (coefficient) => Number(coefficient.toFixed(6));
  return {
    redFromV: sixDecimals(bt601.redFromV),
    greenFromU: sixDecimals(bt601.greenFromU),
    greenFromV: sixDecimals(bt601.greenFromV),
    blueFromU: sixDecimals(bt601.blueFromU),
  };
}

function paintWheel(canvas, matrix) {
  const size = canvas.width;
  const context = canvas.getContext("2d");
  const image = context.createImageData(size, size);
  const radius = size / 2;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const x = (i + 0.5 - radius) / radius;
      const y = (radius - j - 0.5) / radius;
      const at = 4 * (j * size + i);
      if (x * x + y * y > 1) {
        image.data[at + 3] = 0;
        continue;
      }
      // At mid luma, through the matrix of the effect's working format.
      const u = x * kWheelChromaAtRim;
      const v = y * kWheelChromaAtRim;
      const luma = 0.5;
      image.data[at] = 255 * (luma + matrix.redFromV * v);
      image.data[at + 1] = 255 * (luma - matrix.greenFromU * u - matrix.greenFromV * v);
      image.data[at + 2] = 255 * (luma + matrix.blueFromU * u);
      image.data[at + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
}

class ColourWheel {
  // `onChange(angleDegrees, magnitudePercent)` is called for every move by the pointer or keys;
  // `bt601` is the description's matrix.
  constructor(element, puck, canvas, bt601, onChange) {
    this.element = element;
    this.puck = puck;
    this.onChange = onChange;
    this.angle = 0;
    this.magnitude = 0;
    this.disabled = false;
    paintWheel(canvas, wheelMatrix(bt601));
    element.addEventListener("pointerdown", (event) => this.pointerDown(event));
    element.addEventListener("pointermove", (event) => this.pointerMove(event));
    element.addEventListener("pointerup", (event) => this.pointerUp(event));
    element.addEventListener("keydown", (event) => this.keyDown(event));
  }

  // The puck's point as fractions of the radius, y down the screen.
  point() {
    const a = (this.angle * Math.PI) / 180;
    const r = this.magnitude / 100;
    return { x: Math.cos(a) * r, y: Math.sin(a) * r };
  }

  show(angleDegrees, magnitudePercent, disabled) {
    this.angle = angleDegrees;
    this.magnitude = magnitudePercent;
    this.disabled = disabled;
    const { x, y } = this.point();
    const shown = Math.min(1, Math.hypot(x, y));
    const scale = shown > 0 ? shown / Math.hypot(x, y) : 0;
    this.puck.style.left = `${50 + 50 * x * scale}%`;
    this.puck.style.top = `${50 + 50 * y * scale}%`;
    this.element.setAttribute("aria-valuenow", String(magnitudePercent));
    this.element.setAttribute("aria-valuetext", `balance angle ${angleDegrees} degrees, magnitude ${magnitudePercent}`);
    this.element.setAttribute("aria-disabled", disabled ? "true" : "false");
  }

  // A point (fractions of the radius, y down) as the angle and magnitude it stands for,
  // rounded to hundredths, the magnitude up to the rim.
  static valuesAt(x, y) {
    const distance = Math.min(1, Math.hypot(x, y));
    let angle = distance > 0 ? (Math.atan2(y, x) * 180) / Math.PI : 0;
    if (angle < 0) angle += 360;
    return { angle: Math.round(angle * 100) / 100, magnitude: Math.round(distance * 10000) / 100 };
  }

  pointAt(event) {
    const box = this.element.getBoundingClientRect();
    const radius = box.width / 2;
    return {
      x: (event.clientX - box.left - radius) / radius,
      y: (event.clientY - box.top - box.height / 2) / radius,
    };
  }

  moveTo(x, y) {
    const { angle, magnitude } = ColourWheel.valuesAt(x, y);
    this.onChange(angle, magnitude);
  }

  pointerDown(event) {
    if (this.disabled || event.button !== 0) return;
    this.dragging = true;
    this.element.setPointerCapture(event.pointerId);
    this.element.focus();
    const { x, y } = this.pointAt(event);
    this.moveTo(x, y);
    event.preventDefault();
  }

  pointerMove(event) {
    if (!this.dragging) return;
    const { x, y } = this.pointAt(event);
    this.moveTo(x, y);
  }

  pointerUp(event) {
    if (!this.dragging) return;
    this.dragging = false;
    this.element.releasePointerCapture(event.pointerId);
  }

  keyDown(event) {
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const step = steps[event.key];
    if (!step || this.disabled) return;
    event.preventDefault();
    const size = kWheelKeyStep * (event.shiftKey ? 5 : 1);
    const { x, y } = this.point();
    this.moveTo(x + step[0] * size, y + step[1] * size);
  }
}
