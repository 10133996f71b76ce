// A range's colour wheel: the chroma plane with U to the right and V up, painted with the
// colour of each direction, and a puck at the range's balance. The effect pulls a range
// towards chroma (cos a, -sin a) for a balance angle a, so the puck sits at that chroma point
// and each direction on the wheel shows the colour it pushes toward. The rim is magnitude 100.
"use strict";

// The chroma (in the working format's units) that the rim is painted with: vivid, not clipped much.
const kWheelChromaAtRim = 0.3;
// Arrow keys move the puck by this fraction of the rim's radius (Shift: five times as far).
const kWheelKeyStep = 0.01;
// With Shift held, a drag moves the puck by this fraction of the pointer's movement.
const kWheelFineDrag = 0.1;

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
  // `onChange(angleDegrees, magnitudePercent, gesture)` is called for every move by the pointer
  // or keys, `gesture` naming the drag that a move belongs to (null for a key); `bt601` is the
  // description's matrix.
  constructor(element, puck, canvas, bt601, onChange) {
    this.element = element;
    this.puck = puck;
    this.onChange = onChange;
    this.angle = 0;
    this.magnitude = 0;
    this.disabled = false;
    this.drag = null; // {gesture, pointer, puck, fine} while the pointer drags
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

  moveTo(x, y, gesture = null) {
    const { angle, magnitude } = ColourWheel.valuesAt(x, y);
    if (angle === this.angle && magnitude === this.magnitude) return;
    this.onChange(angle, magnitude, gesture);
  }

  // A press only takes the focus: the puck moves by the drag from where the pointer went down,
  // not to the pointer, and by a tenth of it while Shift is held. Where Shift is pressed or let
  // go, or the puck meets the rim, the drag goes on from there.
  pointerDown(event) {
    if (this.disabled || event.button !== 0) return;
    this.element.setPointerCapture(event.pointerId);
    this.element.focus();
    this.drag = { gesture: ++ColourWheel.drags, pointer: this.pointAt(event), puck: this.point(), fine: event.shiftKey };
    event.preventDefault();
  }

  pointerMove(event) {
    const drag = this.drag;
    if (!drag) return;
    const pointer = this.pointAt(event);
    const scale = drag.fine ? kWheelFineDrag : 1;
    let x = drag.puck.x + (pointer.x - drag.pointer.x) * scale;
    let y = drag.puck.y + (pointer.y - drag.pointer.y) * scale;
    const distance = Math.hypot(x, y);
    const beyondRim = distance > 1;
    if (beyondRim) {
      x /= distance;
      y /= distance;
    }
    if (beyondRim || event.shiftKey !== drag.fine) Object.assign(drag, { pointer, puck: { x, y }, fine: event.shiftKey });
    this.moveTo(x, y, drag.gesture);
  }

  pointerUp(event) {
    if (!this.drag) return;
    this.drag = null;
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

// The drags of every wheel so far, so that each drag has a number of its own.
ColourWheel.drags = 0;
