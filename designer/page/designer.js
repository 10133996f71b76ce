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
  let before = null; // the picture as it came in: {width, height, rgba}, and `coded` for a Y4M frame
  let shown = null; // the latest render: {width, height, bands, inputCounts}
  let armedRange = null; // the range whose picker waits for a click on the picture
  let reference = null; // the picture that Match brings the graded one to: {width, height, rgba}
  let referenceAtSize = null; // the reference scaled to the picture's size, for the split
  let defaults = null; // the values the effect starts with, which Reset all restores
  const history = new LookHistory();
  const slots = { A: null, B: null }; // the looks stored for A/B, as values
  let slotShown = null; // the slot that the latest A/B flip or store showed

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

  // The picture is never shown shorter than this, in CSS pixels.
  const kLeastViewHeight = 200;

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
    const tallest = Math.max(kLeastViewHeight, window.innerHeight - below);
    showViewAt(Math.min(available / view.width, tallest / view.height));
    // Side by side, the page must not scroll: the picture gives up what the rest overflows by.
    const overflow = root.scrollHeight - root.clientHeight;
    const height = view.getBoundingClientRect().height;
    if (!stacked && overflow > 0 && height > kLeastViewHeight) {
      showViewAt(Math.max(kLeastViewHeight, height - overflow) / view.height);
    }
  }

  function showViewAt(scale) {
    const beside = document.getElementById("reference-view");
    view.style.width = `${Math.floor(view.width * scale)}px`;
    view.style.height = `${Math.floor(view.height * scale)}px`;
    if (!beside.hidden) {
      const height = Math.floor(view.height * scale);
      beside.style.height = `${height}px`;
      beside.style.width = `${Math.floor((beside.width * height) / beside.height)}px`;
    }
  }

  // A control request that changes the controls: on success the fields follow and the picture
  // is rendered again; on failure the message shows and nothing changes. The change goes into
  // the history unless `recorded` is false; `gesture` names the drag it belongs to.
  async function change(kind, fields = {}, { recorded = true, gesture = null } = {}) {
    const changeAt = performance.now();
    const before = controls.values;
    begin();
    try {
      const reply = await engine.controlRequest(kind, fields);
      showMessage("");
      if (recorded) history.record(before, reply.values, gesture);
      applyControls(reply);
      requestRender(changeAt);
      return reply;
    } catch (error) {
      showMessage(error.message);
      const now = error.controls || controls;
      const changed = error.controls && !sameValues(error.controls.values, controls.values);
      if (changed && recorded) history.record(before, now.values, gesture);
      applyControls(now);
      if (changed) requestRender(changeAt);
      throw error;
    } finally {
      end();
    }
  }

  // The previews are a way of looking, not part of the look: undo, redo, Reset all and A/B
  // leave them as they are.
  function lookValues(values) {
    const restored = values.slice();
    for (const index of previewIndices()) restored[index] = controls.values[index];
    return restored;
  }

  function restoreLook(values, recorded) {
    return change("restoreValues", { values: lookValues(values) }, { recorded });
  }

  async function undo() {
    const values = history.undo(controls.values);
    if (values) await restoreLook(values, false);
  }

  async function redo() {
    const values = history.redo(controls.values);
    if (values) await restoreLook(values, false);
  }

  function resetAll() {
    return restoreLook(defaults, true);
  }

  function storeSlot(slot) {
    slots[slot] = controls.values.slice();
    slotShown = slot;
    showSlots();
  }

  // Shows the stored look that is not shown: B after A, and A after B or when neither was.
  async function flipSlots() {
    const slot = slotShown === "A" ? "B" : "A";
    if (!slots[slot]) return;
    await restoreLook(slots[slot], true);
    slotShown = slot;
    showSlots();
  }

  function showSlots() {
    const flip = document.getElementById("ab-flip");
    flip.disabled = !(slots.A && slots.B);
    flip.textContent = slotShown === "A" ? "Show B" : "Show A";
    for (const slot of ["A", "B"]) {
      document.getElementById(`ab-store-${slot.toLowerCase()}`).setAttribute("aria-pressed", slotShown === slot ? "true" : "false");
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
    document.getElementById("undo").disabled = !history.canUndo();
    document.getElementById("redo").disabled = !history.canRedo();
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
    return change("set", { changes }, { recorded: false });
  }

  function previewIndices() {
    return [vocabulary.tonalPreview, ...ranges.map((range) => range.params.showImpactArea)];
  }

  async function decodeDeepPng(layout, data) {
    return (await engine.controlRequest("deepPng", { layout, data: data.buffer }, [data.buffer])).rgba;
  }

  async function usePicture(picture) {
    await engine.setPicture(picture);
    before = picture;
  }

  async function loadPicture(arrayBuffer, fileName) {
    const changeAt = performance.now();
    begin();
    try {
      const picture = await decodePicture(arrayBuffer, fileName, decodeDeepPng);
      try {
        await usePicture(picture);
      } catch (error) {
        // Some workers may hold the new picture already: all of them get the old one back.
        if (before) await engine.setPicture(before);
        throw error;
      }
      showMessage("");
      closeClip();
      requestRender(changeAt);
    } catch (error) {
      showMessage(error.message);
      throw error;
    } finally {
      end();
    }
  }

  // Each frame a scrub lands on is the picture, as a file chosen is; a clip that does not play
  // or read leaves the picture as it was.
  async function showFrame(picture) {
    const changeAt = performance.now();
    begin();
    try {
      await usePicture(picture);
      requestRender(changeAt);
    } catch (error) {
      showMessage(error.message);
    } finally {
      end();
    }
  }
  const footageParts = ["footage-time", "footage-label", "footage-at"].map((id) => document.getElementById(id));
  const playedFootage = new Footage(document.getElementById("footage-video"), ...footageParts, showFrame);
  const y4mFootage = new Y4mFootage(engine, ...footageParts, showFrame);
  let footage = null; // the clip being scrubbed, of either kind

  // A Y4M clip (by its first bytes, as ovhost tells it) is read here; any other clip is played
  // by the browser.
  async function isY4m(blob) {
    const signature = vocabulary.y4mSignature;
    const first = new Uint8Array(await blob.slice(0, signature.length).arrayBuffer());
    return String.fromCharCode(...first) === signature;
  }

  async function loadClip(blob, fileName) {
    begin();
    try {
      let fault = "";
      if (await isY4m(blob)) {
        fault = await y4mFootage.open(blob);
        footage = y4mFootage;
      } else {
        await playedFootage.open(blob, fileName);
        footage = playedFootage;
      }
      document.getElementById("footage").hidden = false;
      showMessage(fault);
    } catch (error) {
      showMessage(error.message);
      throw error;
    } finally {
      end();
    }
  }

  // `at`: seconds of a played clip, the frame number of a Y4M clip.
  async function scrub(at) {
    document.getElementById("footage-time").value = String(at);
    if (!footage) return;
    begin();
    try {
      await footage.seek(at);
    } finally {
      end();
    }
  }

  // Another picture ends the clip's grading.
  function closeClip() {
    footage = null;
    document.getElementById("footage").hidden = true;
  }

  async function loadReference(arrayBuffer, fileName) {
    begin();
    try {
      const picture = await decodePicture(arrayBuffer, fileName, decodeDeepPng);
      await engine.setReference(picture.width, picture.height, picture.rgba.buffer.slice(0));
      reference = picture;
      referenceAtSize = null;
      document.getElementById("reference-view").width = 1;
      document.getElementById("match").disabled = false;
      showMessage("");
      paint();
      requestRender(performance.now()); // the vectorscope shows the reference too
    } catch (error) {
      showMessage(error.message);
      throw error;
    } finally {
      end();
    }
  }

  // The wheels set to the look that brings the picture to the reference, as one change.
  async function match() {
    const reply = await change("match", { saturation: document.getElementById("match-saturation").checked });
    document.getElementById("match-report").textContent = reply.report;
    return reply.report;
  }

  async function restoreChart() {
    const changeAt = performance.now();
    begin();
    try {
      const chart = await engine.controlRequest("chart");
      await usePicture({ width: chart.width, height: chart.height, rgba: new Uint8ClampedArray(chart.rgba) });
      showMessage("");
      closeClip();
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
        (angle, magnitude, gesture) =>
          quietly(
            change(
              "set",
              {
                changes: [
                  [params.balanceAngle, angle],
                  [params.balanceMagnitude, magnitude],
                ],
              },
              { gesture },
            ),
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
  document.getElementById("footage-time").addEventListener("input", (event) => quietly(scrub(Number(event.target.value))));
  document.getElementById("footage-file").addEventListener("change", (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (file) quietly(loadClip(file, file.name));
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
  document.getElementById("undo").addEventListener("click", () => quietly(undo()));
  document.getElementById("redo").addEventListener("click", () => quietly(redo()));
  document.getElementById("reset-all").addEventListener("click", () => quietly(resetAll()));
  document.getElementById("ab-store-a").addEventListener("click", () => storeSlot("A"));
  document.getElementById("ab-store-b").addEventListener("click", () => storeSlot("B"));
  document.getElementById("ab-flip").addEventListener("click", () => quietly(flipSlots()));
  // Ctrl+Z and Ctrl+Shift+Z, except in a field being typed into, which undoes its own typing.
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== "z" || !controls) return;
    const target = event.target;
    if (target instanceof HTMLInputElement && target.type === "number" && target.value !== target.dataset.applied) return;
    event.preventDefault();
    quietly(event.shiftKey ? redo() : undo());
  });
  // A message stands for the latest action: the next one clears it, and shows its own failure.
  const kQuietKeys = new Set(["Tab", "Shift", "Control", "Alt", "Meta"]);
  const clearMessage = () => showMessage("");
  for (const kind of ["pointerdown", "change"]) document.addEventListener(kind, clearMessage, true);
  document.addEventListener("keydown", (event) => kQuietKeys.has(event.key) || clearMessage(), true);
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
    scrub,
    picture: () => before,
    match,
    undo,
    redo,
    resetAll,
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
      const initial = await engine.controlRequest("controls");
      defaults = initial.values.slice();
      applyControls(initial);
      showSlots();
      await restoreChart();
    } catch (error) {
      showMessage(`The designer could not start: ${error.message}`);
    } finally {
      end();
    }
  })();
})();
