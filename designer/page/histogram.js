// The luma histogram of the rendered picture, with the effect's tonal limits (levels of 255, as
// the description gives them) marked. The module's own counts of the input luma are drawn
// behind it as a line, for comparison.
"use strict";

function drawHistogram(canvas, outputCounts, inputCounts, tonalLimits) {
  const context = canvas.getContext("2d");
  const { width, height } = canvas;
  context.fillStyle = "#1b1b1b";
  context.fillRect(0, 0, width, height);
  const bins = outputCounts.length;
  const binWidth = width / bins;
  // Each series fills the height; a square root keeps the small bins visible beside one large one.
  const scaleOf = (counts) => {
    const largest = Math.max(1, ...counts);
    return (count) => (Math.sqrt(count) / Math.sqrt(largest)) * (height - 4);
  };

  let scale = scaleOf(outputCounts);
  context.fillStyle = "#d8d8d8";
  for (let bin = 0; bin < bins; bin++) {
    const bar = scale(outputCounts[bin]);
    context.fillRect(bin * binWidth, height - bar, Math.max(1, binWidth), bar);
  }
  scale = scaleOf(inputCounts);
  context.strokeStyle = "#4aa3ff";
  context.lineWidth = 1;
  context.beginPath();
  for (let bin = 0; bin < bins; bin++) {
    const x = (bin + 0.5) * binWidth;
    const y = height - scale(inputCounts[bin]);
    if (bin === 0) context.moveTo(x, y);
    else context.lineTo(x, y);
  }
  context.stroke();

  context.strokeStyle = "#ffb347";
  context.setLineDash([4, 3]);
  for (const limit of tonalLimits) {
    const x = Math.round(((limit + 0.5) / bins) * width) + 0.5;
    context.beginPath();
    context.moveTo(x, 0);
    context.lineTo(x, height);
    context.stroke();
  }
  context.setLineDash([]);
}
