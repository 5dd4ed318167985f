// Where roc's chart puts its title, plot, labels and legend: the rules of the program's painter,
// measured with the browser's own font, so that the page's chart is laid out as the program's.
// Sizes at the default 1200 by 800, scaled with the picture, never below a readable size.
const kReferenceWidth = 1200;
const kReferenceHeight = 800;
export const kTextSize = 15;
const kTitleSize = 20;
const kSmallestText = 11;
const kLineWidth = 2.5;
export const kStroke = 30;  // a legend stroke's length beside text of kTextSize
export const kFontFamily = 'DejaVu Sans, Liberation Sans, Arial, sans-serif';
const kRowSpacing = 0.3;  // between the legend's rows, in lines of text
// The smallest plot that still reads as one: this many lines of text high, and twice that wide.
const kSmallestPlotLines = 5;

// A font's measures as the painter reads them: its height, ascent, average character width and
// each text's advance.
export class FontMetrics {
  constructor(pixels, bold) {
    const context = FontMetrics.Context();
    this.pixels = pixels;
    context.font = `${bold ? 'bold ' : ''}${pixels}px ${kFontFamily}`;
    this.font = context.font;
    // The font's own ascent and descent; where a browser lacks them, those of tall letters.
    const measured = context.measureText('Hg');
    this.ascent = measured.fontBoundingBoxAscent ?? measured.actualBoundingBoxAscent;
    this.height = this.ascent +
                  (measured.fontBoundingBoxDescent ?? measured.actualBoundingBoxDescent);
    // The browser tells no font's own average: that of the lower-case letters stands in for it.
    this.averageCharWidth = context.measureText('abcdefghijklmnopqrstuvwxyz').width / 26;
  }

  static Context() {
    FontMetrics.canvas ??= document.createElement('canvas');
    return FontMetrics.canvas.getContext('2d');
  }

  Advance(text) {
    const context = FontMetrics.Context();
    context.font = this.font;
    return context.measureText(text).width;
  }

  // The text broken at spaces into lines no wider than width where a word allows it.
  Wrap(text, width) {
    const lines = [];
    for (const word of text.split(' ')) {
      const last = lines.length - 1;
      if (last >= 0 && this.Advance(lines[last] + ' ' + word) <= width) {
        lines[last] += ' ' + word;
      } else {
        lines.push(word);
      }
    }
    return { lines, width: Math.max(0, ...lines.map((line) => this.Advance(line))) };
  }
}

export function FontsFor(picture) {
  const scale = Math.min(picture.width / kReferenceWidth, picture.height / kReferenceHeight);
  return {
    scale,
    text: new FontMetrics(Math.trunc(Math.max(kSmallestText, kTextSize * scale)), false),
    title: new FontMetrics(Math.trunc(Math.max(kSmallestText * kTitleSize / kTextSize,
                                               kTitleSize * scale)), true),
    line: Math.max(1, kLineWidth * scale),
  };
}

// The legend's blocks, row by row from its top: what solid and dashed mean, then an entry per curve
// in as many columns as the widest label allows.
function LegendOf(picture, metrics, width) {
  const legend = { stroke: kStroke * metrics.height / kTextSize, items: [], whole: true, height: 0 };
  const pad = kRowSpacing * metrics.height;
  const place = (strokes, colour, note, text, left, textLeft, right) => {
    const top = legend.height + pad / 2;
    const wrapped = metrics.Wrap(text, right - textLeft);
    legend.whole &&= wrapped.width <= right - textLeft;
    const height = Math.max(wrapped.lines.length * metrics.height, metrics.height);
    legend.items.push({ strokes, colour, note, strokesAt: [left, top + metrics.height / 2],
                        textAt: [textLeft, top], lines: wrapped.lines });
    return height + pad;
  };
  const next = (height) => { legend.height += height; };

  const gap = metrics.averageCharWidth;
  const stroke = legend.stroke;
  const notes = [['solid', picture.solidMeans], ['dashed', picture.dashedMeans]]
                    .map(([strokes, text]) => ({ strokes, text,
                                                 width: stroke + gap + metrics.Advance(text) + gap }));
  const [solid, dashed] = notes;
  if (solid.width + 2 * gap + dashed.width <= width) {
    const dashedLeft = solid.width + 2 * gap;
    next(Math.max(place('solid', null, true, solid.text, 0, stroke + gap, solid.width),
                  place('dashed', null, true, dashed.text, dashedLeft, dashedLeft + stroke + gap,
                        dashedLeft + dashed.width)));
  } else {
    for (const note of notes) {
      next(place(note.strokes, null, true, note.text, 0, stroke + gap, width));
    }
  }

  const strokes = 2.5 * stroke;  // solid and dashed, each followed by a quarter of its length
  const widest = Math.max(0, ...picture.legend.map((entry) => metrics.Advance(entry.label)));
  const entryWidth = strokes + widest + 4 * metrics.averageCharWidth;
  const entries = picture.legend.length;
  const columns = Math.min(Math.max(Math.trunc(width / entryWidth), 1), Math.max(entries, 1));
  for (let first = 0; first < entries; first += columns) {
    let height = 0;
    for (let column = 0; column < columns && first + column < entries; ++column) {
      const entry = picture.legend[first + column];
      const left = column * entryWidth;
      const right = columns === 1 ? width : left + entryWidth;
      height = Math.max(height, place('both', entry.colour, false, entry.label, left,
                                      left + strokes, right));
    }
    next(height);
  }
  return legend;
}

function WidestLabel(axis, metrics) {
  return Math.max(0, ...axis.ticks.map(([, label]) => metrics.Advance(label)));
}

// The whole picture's places, and whether every text is whole and the plot readable.
export function ChartLayout(picture) {
  const fonts = FontsFor(picture);
  const text = fonts.text;
  const margin = text.height;
  const title = fonts.title.Wrap(picture.title, picture.width - 2 * margin);
  const titleHeight = title.lines.length * fonts.title.height;
  const legend = LegendOf(picture, text, picture.width - 2 * margin);
  const legendAt = [margin, picture.height - margin - legend.height];
  const top = margin + titleHeight + margin;
  const plot = {
    left: margin + text.height * 1.4 + WidestLabel(picture.y, text) + text.height,
    right: picture.width - margin - WidestLabel(picture.x, text) / 2,
    top,
    bottom: Math.max(top + 1, legendAt[1] - margin - text.height * (1 / 3 + 2.5)),
  };
  const smallest = kSmallestPlotLines * text.height;
  const fits = title.width <= picture.width - 2 * margin && legend.whole &&
               plot.bottom - plot.top >= smallest && plot.right - plot.left >= 2 * smallest &&
               text.Advance(picture.x.title) <= plot.right - plot.left &&
               text.Advance(picture.y.title) <= plot.bottom - plot.top;
  return { fonts, margin, title: title.lines, legend, legendAt, plot, fits };
}
