// The page's controls, each bound to the effect's parameter by the name that `ovhost params`
// shows, so that the page and ovhost address the same parameter. The ranges and their
// fields are listed here once; the panels are built from these lists.
"use strict";

const kRanges = [
  { id: "shadows", name: "Shadows", colour: "Set Black Balance" },
  { id: "midtones", name: "Midtones", colour: "Set Grey Balance" },
  { id: "highlights", name: "Highlights", colour: "Set White Balance" },
];

// The number fields of a range: element id suffix, parameter name after the range's name, the
// label, the unit and the field's range (the slider's valid range; angles are unbounded).
const kRangeFields = [
  { id: "hue-angle", parameter: "Hue Angle", label: "Hue angle", unit: "deg", angle: true },
  { id: "balance-angle", parameter: "Balance Angle", label: "Balance angle", unit: "deg", angle: true },
  { id: "balance-magnitude", parameter: "Balance Magnitude", label: "Balance magnitude", unit: "%", min: 0, max: 100 },
  { id: "balance-gain", parameter: "Balance Gain", label: "Balance gain", unit: "%", min: 1, max: 100 },
  { id: "saturation", parameter: "Saturation", label: "Saturation", unit: "%", min: 0, max: 200 },
];

const kTonalPreview = "Preview Tonal Ranges";
const kDisabledFlag = 0x20;

// Every parameter name that the page uses, for the index look-up at start.
function parameterNames() {
  const names = [kTonalPreview];
  for (const range of kRanges) {
    names.push(range.colour, `Reset ${range.name}`, `${range.name}/Preview Impact Area`);
    for (const field of kRangeFields) names.push(`${range.name} ${field.parameter}`);
  }
  return names;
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

function buildRangePanel(range) {
  const wheelCanvas = element("canvas", { width: "240", height: "240", class: "wheel-colours", "aria-hidden": "true" });
  const wheel = element(
    "div",
    {
      id: `${range.id}-wheel`,
      class: "wheel",
      tabindex: "0",
      role: "slider",
      "aria-label": `${range.name} balance wheel: drag the puck or use the arrow keys`,
      "aria-valuemin": "0",
      "aria-valuemax": "100",
    },
    [wheelCanvas, element("div", { id: `${range.id}-puck`, class: "puck", "aria-hidden": "true" })],
  );
  const fields = kRangeFields.map((field) => {
    const attributes = { id: `${range.id}-${field.id}`, type: "number", step: "any", inputmode: "decimal" };
    if (field.min !== undefined) Object.assign(attributes, { min: String(field.min), max: String(field.max) });
    return element("div", { class: "field" }, [
      element("label", { for: attributes.id, text: `${field.label} (${field.unit === "deg" ? "degrees" : "%"})` }),
      element("input", attributes),
    ]);
  });
  const buttons = element("div", { class: "range-buttons" }, [
    element("button", { id: `${range.id}-reset`, type: "button", text: `Reset ${range.name}` }),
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
    element("label", { for: `${range.id}-preview-impact`, text: "Preview impact area" }),
  ]);
  return element("section", { class: "range", "aria-labelledby": `${range.id}-title` }, [
    element("h2", { id: `${range.id}-title`, text: range.name }),
    wheel,
    element("div", { class: "fields" }, fields),
    buttons,
    preview,
  ]);
}

// The text a field shows for a parameter's value. An angle is kept as degrees x 65536 and
// shown in the fewest decimals that read back to the same value (rounded half away from
// zero, as the effect's controls take degrees), as a .look file spells it.
function fieldText(field, value) {
  if (!field.angle) return String(value);
  const fixed = (degrees) => Math.sign(degrees) * Math.round(Math.abs(degrees) * 65536);
  for (let decimals = 0; decimals <= 17; decimals++) {
    const text = (value / 65536).toFixed(decimals);
    if (fixed(Number(text)) === value) return String(Number(text));
  }
  return String(value / 65536);
}
