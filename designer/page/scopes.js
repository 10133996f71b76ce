// The scopes panel: the waveform, RGB parade, vectorscope or histogram of the rendered picture
// or of the input, one at a time. The render workers count their bands and the page adds the
// counts up; the control worker draws the whole picture's scope with the code of
// `ovhost scopes`, so that the panel shows ovhost's pixels; while a reference is loaded, it
// draws the vectorscope with the reference's trace too, as `ovhost scopes --to` does. The scopes
// and the matrices are the description's.
"use strict";

// The bands' counts of one scope (buffers of unsigned 32-bit counts, all of one size) added up.
function sumOfScopeCounts(buffers) {
  const sum = new Uint32Array(buffers[0].byteLength / 4);
  for (const buffer of buffers) {
    const counts = new Uint32Array(buffer);
    for (let i = 0; i < sum.length; i++) sum[i] += counts[i];
  }
  return sum;
}

class ScopesPanel {
  // `refresh()` asks for the picture to be rendered and the scopes drawn again.
  constructor(container, engine, vocabulary, refresh) {
    this.engine = engine;
    this.kinds = vocabulary.scopes;
    this.matrices = vocabulary.scopeMatrices;
    this.shown = 0;
    this.canvases = [];

    const bar = document.createElement("div");
    bar.className = "scope-choices";
    bar.setAttribute("role", "group");
    bar.setAttribute("aria-label", "Scope shown");
    this.buttons = this.kinds.map((kind, index) => {
      const button = document.createElement("button");
      button.type = "button";
      button.id = `scope-${kind.id}-button`;
      button.textContent = kind.name;
      button.addEventListener("click", () => {
        this.show(index);
        refresh();
      });
      bar.append(button);
      return button;
    });

    const options = document.createElement("div");
    options.className = "scope-options";
    this.source = this.select("scope-source", "Of", [
      ["output", "the rendered picture"],
      ["input", "the input"],
    ]);
    this.matrix = this.select("scope-matrix", "Matrix", [
      ["auto", "by the picture's height"],
      ...this.matrices.matrices.map((m, index) => [String(index), m.displayName]),
    ]);
    for (const select of [this.source, this.matrix]) {
      select.addEventListener("change", refresh);
      options.append(select.parentElement);
    }

    const pictures = document.createElement("div");
    pictures.className = "scope-pictures";
    for (const kind of this.kinds) {
      const canvas = document.createElement("canvas");
      canvas.id = `scope-${kind.id}`;
      canvas.width = 1;
      canvas.height = 1;
      canvas.setAttribute("role", "img");
      canvas.setAttribute("aria-label", kind.name);
      pictures.append(canvas);
      this.canvases.push(canvas);
    }
    container.append(bar, options, pictures);
    this.show(0);
  }

  select(id, labelText, choices) {
    const field = document.createElement("div");
    field.className = "field inline";
    const label = document.createElement("label");
    label.htmlFor = id;
    label.textContent = labelText;
    const select = document.createElement("select");
    select.id = id;
    for (const [value, text] of choices) select.append(new Option(text, value));
    field.append(label, select);
    return select;
  }

  show(index) {
    this.shown = index;
    this.buttons.forEach((button, i) => button.setAttribute("aria-pressed", String(i === index)));
    this.canvases.forEach((canvas, i) => (canvas.hidden = i !== index));
  }

  // The index of the matrix in force for a picture `height` lines high.
  matrixFor(height) {
    if (this.matrix.value !== "auto") return Number(this.matrix.value);
    const rule = this.matrices;
    return height >= rule.highDefinitionLines ? rule.highDefinition : rule.standardDefinition;
  }

  // The whole picture's scope counts, of the bands' latest render or of their picture: asked
  // for just after a render, the request waits behind it in each worker, and every band is
  // counted as soon as it is rendered. Null without a picture.
  async count() {
    const bands = this.engine.bands;
    if (bands.length === 0) return null;
    const matrix = this.matrixFor(this.engine.height);
    const output = this.source.value === "output";
    const shown = this.shown;
    const replies = await Promise.all(
      bands.map((band) => band.worker.request("scopeCounts", { output, matrix, shown })),
    );
    return { matrix, shown, sums: sumOfScopeCounts(replies.map((reply) => reply.counts)).buffer };
  }

  // Draws the scope shown from count()'s counts.
  async draw(counted) {
    if (counted === null) return;
    const { matrix, shown, sums } = counted;
    const { width, height, rgba } = await this.engine.controlRequest("drawScope", { sums, matrix, shown }, [sums]);
    const canvas = this.canvases[shown];
    canvas.width = width;
    canvas.height = height;
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
  }

}
