// The chart's texts measured for the core's layout in the tables' worker, with the browser's own
// fonts in the family the page draws them in: a font's height, ascent, leading and average
// character width, and each text's advance.
'use strict';

const chartMeasures = { family: '', context: null, fonts: new Map() };

function ChartContext(pixels, bold) {
  chartMeasures.context ??= new OffscreenCanvas(1, 1).getContext('2d');
  chartMeasures.context.font = `${bold ? 'bold ' : ''}${pixels}px ${chartMeasures.family}`;
  return chartMeasures.context;
}

// [height, ascent, leading, average character width], as the core's layout asks for them.
function MeasureChartFont(pixels, bold) {
  const key = `${bold} ${pixels} ${chartMeasures.family}`;
  if (!chartMeasures.fonts.has(key)) {
    const context = ChartContext(pixels, bold);
    // The font's own ascent and descent; where a browser lacks them, those of tall letters.
    const measured = context.measureText('Hg');
    const ascent = measured.fontBoundingBoxAscent ?? measured.actualBoundingBoxAscent;
    const height = ascent + (measured.fontBoundingBoxDescent ?? measured.actualBoundingBoxDescent);
    // The browser tells no font's own average, nor its leading: the lower-case letters' average
    // stands in for it, and the lines are a line's height apart.
    const average = context.measureText('abcdefghijklmnopqrstuvwxyz').width / 26;
    chartMeasures.fonts.set(key, [height, ascent, 0, average]);
  }
  return chartMeasures.fonts.get(key);
}

function MeasureChartText(pixels, bold, text) {
  return ChartContext(pixels, bold).measureText(text).width;
}
