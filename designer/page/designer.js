// The look designer page: the controls in force, the picture, the renders and the automation
// hook `window.designer`, which the page's own buttons use as well.
"use strict";

(() => {
  const root = document.documentElement;
  const view = document.getElementById("view");
  const message = document.getElementById("message");
  const engine = new Engine(document.getElementById("worker-source").textContent);

  let vocabulary = null; // the effect's description (page_description.h)
  let ranges = []; // the description's ranges, as the panels show them
  let controls = null; // {values, uiFlags} as the control worker last reported them
  let before = null; // the picture as it came in: {width, height, rgba}
  let shown = null; // the latest render: {width, height, bands, inputCounts}
  let armedRange = null; // the range whose picker waits for a click on the picture
  let reference = null; // the picture that Match brings the graded one to: {width, height, rgba}
  let referenceAtSize = null; // the reference scaled to the picture's size, for the split
  let beforeMatch = null; // the values before the latest change, when that change was a Match

  // Work in flight: control requests and renders. The page is idle when none is left.
  let outstanding = 0;
  let idleWaiters = [];
  let renderRunning = false;
  let renderWanted = false;
  let lastChangeAt = 0; // when the change behind the latest controls was made
  let lastRenderMilliseconds = 0;
  let lastScopesMilliseconds = 0; // from the change to its picture and scope painted
  let scopes = null; // the ScopesPanel

  function begin() {
    outstanding++;
    if (root.dataset.state !== "loading") root.dataset.state = "busy";
  }

  function end() {
    outstanding--;
    if (outstanding > 0 || renderRunning || renderWanted) return;
    if (shown) root.dataset.state = "ready";
    const waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach((resolve) => resolve());
  }

  function showMessage(text) {
    message.textContent = text;
  }

  function whenIdle() {
    if (outstanding === 0 && !renderRunning && !renderWanted && shown) return Promise.resolve();
    return new Promise((resolve) => idleWaiters.push(resolve));
  }

  // Renders the latest controls; a change that comes while a render runs waits for it to end,
  // and only the latest one is then rendered.
  function requestRender(changeAt) {
    lastChangeAt = changeAt;
    renderWanted = true;
    if (renderRunning) return;
    runRenders();
  }

  async function runRenders() {
    renderRunning = true;
    begin();
    try {
      while (renderWanted) {
        renderWanted = false;
        const changeAt = lastChangeAt;
        const rendering = engine.render(controls.values);
        const scoped = scopes.count();
        scoped.catch(() => {}); // a render that fails says why; its counts are not awaited then
        const result = await rendering;
        shown = result;
        paint();
        lastRenderMilliseconds = performance.now() - changeAt;
        // A histogram for a picture that is already out of date is not counted.
        if (!renderWanted) {
          const outputCounts = await engine.outputCounts();
          drawHistogram(document.getElementById("histogram"), outputCounts, result.inputCounts, vocabulary.tonalLimits);
          await scopes.draw(await scoped);
          lastScopesMilliseconds = performance.now() - changeAt;
        }
      }
    } catch (error) {
      showMessage(error.message);
    } finally {
      renderRunning = false;
      end();
    }
  }

  function referenceMode() {
    return reference ? document.getElementById("reference-mode").value : "hidden";
  }

  // The reference as large as the picture: itself when the sizes agree, else scaled by the canvas.
  function referenceSized() {
    if (reference.width === before.width && reference.height === before.height) return reference;
    if (referenceAtSize && referenceAtSize.width === before.width && referenceAtSize.height === before.height) {
      return referenceAtSize;
    }
    const source = new OffscreenCanvas(reference.width, reference.height);
    source.getContext("2d").putImageData(new ImageData(reference.rgba, reference.width, reference.height), 0, 0);
    const sized = new OffscreenCanvas(before.width, before.height);
    const context = sized.getContext("2d", { willReadFrequently: true });
    context.drawImage(source, 0, 0, before.width, before.height);
    const rgba = context.getImageData(0, 0, before.width, before.height).data;
    referenceAtSize = { width: before.width, height: before.height, rgba };
    return referenceAtSize;
  }

  function paint() {
    if (!shown) return;
    const mode = referenceMode();
    paintView(
      view,
      mode === "split" ? referenceSized() : before,
      shown,
      mode === "split" || document.getElementById("split-view").checked,
      Number(document.getElementById("split-position").value),
    );
    const beside = document.getElementById("reference-view");
    beside.hidden = mode !== "beside";
    if (mode === "beside" && (beside.width !== reference.width || beside.height !== reference.height)) {
      beside.width = reference.width;
      beside.height = reference.height;
      beside.getContext("2d").putImageData(new ImageData(reference.rgba, reference.width, reference.height), 0, 0);
    }
    fitView();
  }

  // The media query of style.css under which the page is one column.
  const kStackedLayout = "(max-width: 1100px)";

  // The canvas keeps the picture's own size and is scaled by CSS to fit the viewer.
  function fitView() {
    const viewer = document.getElementById("viewer");
    const beside = document.getElementById("reference-view");
    // The reference beside takes the other half of the viewer, at the picture's height.
    const available = beside.hidden ? viewer.clientWidth : (viewer.clientWidth - 8) / 2;
    // Side by side with the wheels below, the picture leaves them the height they need; stacked,
    // it takes most of the window and the wheels follow on scrolling.
    const ranges = document.getElementById("ranges");
    const stacked = window.matchMedia(kStackedLayout).matches;
    const below = stacked ? window.innerHeight * 0.28 : ranges.offsetHeight + 90;
    const tallest = Math.max(200, window.innerHeight - below);
    const scale = Math.min(available / view.width, tallest / view.height);
    view.style.width = `${Math.floor(view.width * scale)}px`;
    view.style.height = `${Math.floor(view.height * scale)}px`;
    if (!beside.hidden) {
      const height = Math.floor(view.height * scale);
      beside.style.height = `${height}px`;
      beside.style.width = `${Math.floor((beside.width * height) / beside.height)}px`;
    }
  }

  // A control request that changes the controls: on success the fields follow and the picture
  // is rendered again; on failure the message shows and nothing changes.
  async function change(kind, fields = {}) {
    const changeAt = performance.now();
    begin();
    try {
      const reply = await engine.controlRequest(kind, fields);
      showMessage("");
      if (kind !== "match") forgetMatch();
      applyControls(reply);
      requestRender(changeAt);
      return reply;
    } catch (error) {
      showMessage(error.message);
      const now = error.controls || controls;
      const changed = error.controls && error.controls.values.some((v, i) => v !== controls.values[i]);
      applyControls(now);
      if (changed) requestRender(changeAt);
      throw error;
    } finally {
      end();
    }
  }

  function controlOf(index) {
    return vocabulary.controls.find((control) => control.index === index);
  }

  function disabled(index) {
    return (controls.uiFlags[index] & vocabulary.disabledFlag) !== 0;
  }

  function applyControls(reply) {
    controls = { values: reply.values, uiFlags: reply.uiFlags };
    const value = (index) => controls.values[index];
    for (const range of ranges) {
      const params = range.params;
      for (const key of kRangeFields) {
        const input = document.getElementById(`${range.id}-${elementSuffix(key)}`);
        // What the user is typing stays until it is applied.
        const editing = input === document.activeElement && input.value !== input.dataset.applied;
        if (!editing) {
          input.value = fieldText(controlOf(params[key]), value(params[key]), vocabulary.angleOne);
          input.dataset.applied = input.value;
        }
        input.disabled = disabled(params[key]);
      }
      wheels[range.id].show(
        value(params.balanceAngle) / vocabulary.angleOne,
        value(params.balanceMagnitude),
        disabled(params.balanceAngle),
      );
      document.getElementById(`${range.id}-wheel`).classList.toggle("disabled", disabled(params.balanceAngle));
      document.getElementById(`${range.id}-reset`).disabled = disabled(params.reset);
      document.getElementById(`${range.id}-pick`).disabled = disabled(params.balanceColour);
      document.getElementById(`${range.id}-preview-impact`).checked = value(params.showImpactArea) !== 0;
    }
    document.getElementById("preview-tonal-ranges").checked = value(vocabulary.tonalPreview) !== 0;
    if (armedRange && disabled(armedRange.params.balanceColour)) arm(null);
  }

  function arm(range) {
    armedRange = range;
    for (const r of ranges) {
      document.getElementById(`${r.id}-pick`).setAttribute("aria-pressed", r === range ? "true" : "false");
    }
    view.classList.toggle("picking", range !== null);
    if (range) picker.startKeyboard();
    else picker.stop();
  }

  // Previews are exclusive: the effect disables every other control while one runs, so one
  // that is on is switched off before another is switched on.
  function setPreview(index, on) {
    const changes = [];
    if (on) {
      for (const other of previewIndices()) {
        if (other !== index && controls.values[other] !== 0) changes.push([other, "off"]);
      }
    }
    changes.push([index, on ? "on" : "off"]);
    return change("set", { changes });
  }

  function previewIndices() {
    return [vocabulary.tonalPreview, ...ranges.map((range) => range.params.showImpactArea)];
  }

  async function usePicture(picture) {
    await engine.setPicture(picture.width, picture.height, picture.rgba.buffer.slice(0));
    before = picture;
  }

  async function loadPicture(arrayBuffer, fileName) {
    const changeAt = performance.now();
    begin();
    try {
      const picture = await decodePicture(arrayBuffer, fileName);
      try {
        await usePicture(picture);
      } catch (error) {
        // Some workers may hold the new picture already: all of them get the old one back.
        if (before) await engine.setPicture(before.width, before.height, before.rgba.buffer.slice(0));
        throw error;
      }
      showMessage("");
      requestRender(changeAt);
    } catch (error) {
      showMessage(error.message);
      throw error;
    } finally {
      end();
    }
  }

  // Undo match takes back only a Match that is the latest change.
  function forgetMatch() {
    beforeMatch = null;
    document.getElementById("undo-match").disabled = true;
  }

  async function loadReference(arrayBuffer, fileName) {
    begin();
    try {
      const picture = await decodePicture(arrayBuffer, fileName);
      await engine.setReference(picture.width, picture.height, picture.rgba.buffer.slice(0));
      reference = picture;
      referenceAtSize = null;
      document.getElementById("reference-view").width = 1;
      document.getElementById("match").disabled = false;
      showMessage("");
      paint();
    } catch (error) {
      showMessage(error.message);
      throw error;
    } finally {
      end();
    }
  }

  // The wheels set to the look that brings the picture to the reference, as one change that
  // Undo match takes back.
  async function match() {
    const values = controls.values.slice();
    const reply = await change("match", { saturation: document.getElementById("match-saturation").checked });
    beforeMatch = values;
    document.getElementById("undo-match").disabled = false;
    document.getElementById("match-report").textContent = reply.report;
    return reply.report;
  }

  async function undoMatch() {
    if (!beforeMatch) return;
    const values = beforeMatch;
    await change("restoreValues", { values });
    document.getElementById("match-report").textContent = "";
  }

  async function restoreChart() {
    const changeAt = performance.now();
    begin();
    try {
      const chart = await engine.controlRequest("chart");
      await usePicture({ width: chart.width, height: chart.height, rgba: new Uint8ClampedArray(chart.rgba) });
      showMessage("");
      requestRender(changeAt);
    } finally {
      end();
    }
  }

  async function loadLookText(text, fileName = "imported.look") {
    return change("loadLook", { text, fileName });
  }

  async function lookText() {
    await whenIdle();
    return (await engine.controlRequest("lookText")).text;
  }

  async function cubeText() {
    await whenIdle();
    return (await engine.controlRequest("cubeText")).text;
  }

  // Failures of the page's own buttons are already on the page.
  const quietly = (promise) => promise.catch(() => {});

  // The panels and their events, and the labels that name the effect's own words.
  const wheels = {};
  function buildPanels() {
    const panel = document.getElementById("ranges");
    for (const range of ranges) {
      const params = range.params;
      panel.append(buildRangePanel(range, controlOf));
      wheels[range.id] = new ColourWheel(
        document.getElementById(`${range.id}-wheel`),
        document.getElementById(`${range.id}-puck`),
        document.querySelector(`#${range.id}-wheel canvas`),
        vocabulary.bt601,
        (angle, magnitude) =>
          quietly(
            change("set", {
              changes: [
                [params.balanceAngle, angle],
                [params.balanceMagnitude, magnitude],
              ],
            }),
          ),
      );
      for (const key of kRangeFields) {
        const input = document.getElementById(`${range.id}-${elementSuffix(key)}`);
        // An emptied field is not a value yet: nothing is sent until a number is there.
        const apply = () => {
          if (input.value === input.dataset.applied || input.value.trim() === "") return;
          input.dataset.applied = input.value;
          quietly(change("set", { changes: [[params[key], input.value]] }));
        };
        input.addEventListener("change", apply);
        input.addEventListener("keydown", (event) => {
          if (event.key === "Enter") apply();
        });
      }
      document.getElementById(`${range.id}-reset`).addEventListener("click", () =>
        quietly(change("press", { index: params.reset })),
      );
      document.getElementById(`${range.id}-pick`).addEventListener("click", () => arm(armedRange === range ? null : range));
      const impact = document.getElementById(`${range.id}-preview-impact`);
      impact.addEventListener("change", () => quietly(setPreview(params.showImpactArea, impact.checked)));
    }
    const tonal = document.getElementById("preview-tonal-ranges");
    document.querySelector('label[for="preview-tonal-ranges"]').textContent = sentenceCase(
      controlOf(vocabulary.tonalPreview).name,
    );
    tonal.addEventListener("change", () => quietly(setPreview(vocabulary.tonalPreview, tonal.checked)));
    const limits = vocabulary.tonalLimits.map(String);
    document
      .getElementById("histogram")
      .setAttribute(
        "aria-label",
        `Luma histogram of the rendered picture, with the tonal limits ${limits.slice(0, -1).join(", ")} and ${limits.at(-1)} marked`,
      );
  }

  const picker = new AreaPicker(
    view,
    document.getElementById("marquee"),
    () => armedRange !== null,
    (x, y, w, h) => {
      const range = armedRange;
      arm(null);
      document.getElementById(`${range.id}-pick`).focus();
      quietly(change("pick", { index: range.params.balanceColour, x, y, w, h }));
    },
  );
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && armedRange) {
      const range = armedRange;
      arm(null);
      document.getElementById(`${range.id}-pick`).focus();
    }
  });

  document.getElementById("split-view").addEventListener("change", paint);
  document.getElementById("split-position").addEventListener("input", paint);
  window.addEventListener("resize", fitView);

  // A file's work counts from the moment it is chosen or dropped: the page is not idle while
  // the browser reads the file.
  async function afterReading(read, use) {
    begin();
    try {
      return await use(await read);
    } finally {
      end();
    }
  }

  document.getElementById("picture-file").addEventListener("change", (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (file) quietly(afterReading(file.arrayBuffer(), (data) => loadPicture(data, file.name)));
  });
  document.getElementById("import-look").addEventListener("change", (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (file) quietly(afterReading(file.text(), (text) => loadLookText(text, file.name)));
  });
  document.getElementById("reference-file").addEventListener("change", (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (file) quietly(afterReading(file.arrayBuffer(), (data) => loadReference(data, file.name)));
  });
  document.getElementById("match").addEventListener("click", () => quietly(match()));
  document.getElementById("undo-match").addEventListener("click", () => quietly(undoMatch()));
  document.getElementById("reference-mode").addEventListener("change", paint);
  document.getElementById("chart-picture").addEventListener("click", () => quietly(restoreChart()));
  document.getElementById("demo-look").addEventListener("click", () => quietly(change("demoLook")));
  document.getElementById("export-look").addEventListener("click", async () => {
    try {
      downloadText(await lookText(), "designer.look");
    } catch (error) {
      showMessage(error.message);
    }
  });
  document.getElementById("export-cube").addEventListener("click", async () => {
    try {
      downloadText(await cubeText(), "designer.cube");
    } catch (error) {
      showMessage(error.message);
    }
  });

  const viewer = document.getElementById("viewer");
  viewer.addEventListener("dragover", (event) => {
    event.preventDefault();
    viewer.classList.add("dropping");
  });
  viewer.addEventListener("dragleave", () => viewer.classList.remove("dropping"));
  viewer.addEventListener("drop", (event) => {
    event.preventDefault();
    viewer.classList.remove("dropping");
    const file = event.dataTransfer.files[0];
    if (file) quietly(afterReading(file.arrayBuffer(), (data) => loadPicture(data, file.name)));
  });

  window.designer = {
    whenIdle,
    lookText,
    cubeText,
    loadLookText: (text) => loadLookText(text),
    loadPicture,
    loadReference,
    match,
    undoMatch,
    renderMilliseconds: () => lastRenderMilliseconds,
    scopesMilliseconds: () => lastScopesMilliseconds,
  };

  (async () => {
    begin();
    try {
      vocabulary = (await engine.controlRequest("description")).description;
      ranges = vocabulary.ranges;
      buildPanels();
      scopes = new ScopesPanel(document.getElementById("scopes"), engine, vocabulary, () => requestRender(performance.now()));
      applyControls(await engine.controlRequest("controls"));
      await restoreChart();
    } catch (error) {
      showMessage(`The designer could not start: ${error.message}`);
    } finally {
      end();
    }
  })();
})();
