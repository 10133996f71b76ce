// The page's controls, built from the effect's description that the WebAssembly module gives at
// start-up (page_description.h): each field, button and check box is bound to its parameter by
// the index there, and takes its label, unit and valid range from that parameter.
"use strict";

// The number fields of a range, in the order the page shows them: each a key of the range's
// params, which also names the field's element: "hueAngle" as "ID-hue-angle", ID the range's id.
const kRangeFields = ["hueAngle", "balanceAngle", "balanceMagnitude", "balanceGain", "saturation"];

function elementSuffix(key) {
  return key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
}

// A parameter's name as a label: "Preview Tonal Ranges" as "Preview tonal ranges".
function sentenceCase(name) {
  return name.charAt(0) + name.slice(1).toLowerCase();
}

// The control's name without its range's name: "NAME Hue Angle" and "NAME/Preview Impact Area"
// as "Hue Angle" and "Preview Impact Area".
function nameInRange(range, control) {
  return control.name.slice(range.name.length + 1);
}

function element(tag, attributes = {}, children = []) {
  const made = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === "text") made.textContent = value;
    else made.setAttribute(key, value);
  }
  for (const child of children) made.append(child);
  return made;
}

// The panel of one of the description's ranges; `controlOf(index)` gives a control of the description.
function buildRangePanel(range, controlOf) {
  const magnitude = controlOf(range.params.balanceMagnitude);
  const wheelCanvas = element("canvas", { width: "240", height: "240", class: "wheel-colours", "aria-hidden": "true" });
  const wheel = element(
    "div",
    {
      id: `${range.id}-wheel`,
      class: "wheel",
      tabindex: "0",
      role: "slider",
      "aria-label": `${range.name} balance wheel: drag the puck or use the arrow keys`,
      "aria-valuemin": String(magnitude.min),
      "aria-valuemax": String(magnitude.max),
    },
    [wheelCanvas, element("div", { id: `${range.id}-puck`, class: "puck", "aria-hidden": "true" })],
  );
  const fields = kRangeFields.map((key) => {
    const control = controlOf(range.params[key]);
    const attributes = { id: `${range.id}-${elementSuffix(key)}`, type: "number", step: "any", inputmode: "decimal" };
    if (control.min !== null) Object.assign(attributes, { min: String(control.min), max: String(control.max) });
    const unit = control.unit === "percent" ? "%" : control.unit;
    return element("div", { class: "field" }, [
      element("label", { for: attributes.id, text: `${sentenceCase(nameInRange(range, control))} (${unit})` }),
      element("input", attributes),
    ]);
  });
  const buttons = element("div", { class: "range-buttons" }, [
    element("button", { id: `${range.id}-reset`, type: "button", text: range.reset }),
    element("button", {
      id: `${range.id}-pick`,
      type: "button",
      "aria-pressed": "false",
      text: `Pick ${range.name.toLowerCase()} balance`,
      title: "Then click a pixel or drag a rectangle on the picture; Escape cancels",
    }),
  ]);
  const preview = element("div", { class: "check" }, [
    element("input", { id: `${range.id}-preview-impact`, type: "checkbox" }),
    element("label", {
      for: `${range.id}-preview-impact`,
      text: sentenceCase(nameInRange(range, controlOf(range.params.showImpactArea))),
    }),
  ]);
  return element("section", { class: "range", "aria-labelledby": `${range.id}-title` }, [
    element("h2", { id: `${range.id}-title`, text: range.name }),
    element("div", { class: "range-body" }, [wheel, element("div", { class: "fields" }, fields)]),
    buttons,
    preview,
  ]);
}

// A field shows at most this many decimals; the look keeps the value exactly, and a field that
// is left as shown sends nothing.
const kFieldDecimals = 2;

// The text a field shows for a parameter's value. An angle is stored as degrees x `angleOne` and
// shown in the fewest decimals that read back to the same value (rounded half away from zero,
// as the effect's controls take degrees), as a .look file spells it, up to the field's decimals.
function fieldText(control, value, angleOne) {
  const shown = (number, decimals) => String(Number(number.toFixed(decimals)));
  if (control.type !== "angle") return shown(value, kFieldDecimals);
  const fixed = (degrees) => Math.sign(degrees) * Math.round(Math.abs(degrees) * angleOne);
  for (let decimals = 0; decimals < kFieldDecimals; decimals++) {
    const text = shown(value / angleOne, decimals);
    if (fixed(Number(text)) === value) return text;
  }
  return shown(value / angleOne, kFieldDecimals);
}
