// roc's chart drawn in the page as SVG where the core's layout puts each part (measured with the
// browser's fonts in the tables' worker, chart_measures.js): the same lines, ticks, titles and
// legend as the program's, in the same palette, the window solid, the exact theory dashed.

const kSvg = 'http://www.w3.org/2000/svg';
// The family the page draws the chart in, and the worker measures it in.
export const kChartFontFamily = 'DejaVu Sans, Liberation Sans, Arial, sans-serif';
const kAnchors = { left: 'start', centre: 'middle', right: 'end' };

function Element(name, attributes, parent) {
  const element = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  if (parent) {
    parent.appendChild(element);
  }
  return element;
}

function Line(parent, from, to, stroke, attributes = {}) {
  return Element('line', { x1: from[0], y1: from[1], x2: to[0], y2: to[1], stroke, ...attributes },
                 parent);
}

export function Colour(palette, index) {
  return '#' + palette[index % palette.length].toString(16).padStart(6, '0');
}

function InkColour(colour) {
  return '#' + colour.toString(16).padStart(6, '0');
}

// A laid-out text: along its box as aligned, its line centred up and down in it.
function LaidText(parent, laid, font, attributes = {}) {
  const [left, top, width, height] = laid.box;
  const x = laid.align === 'left' ? left : laid.align === 'right' ? left + width : left + width / 2;
  const y = top + (height - font.height) / 2 + font.ascent;
  const element = Element('text', { x, y, 'text-anchor': kAnchors[laid.align], ...attributes },
                          parent);
  element.textContent = laid.text;
  return element;
}

function DashArray(layout) {
  return layout.dash.map((d) => d * layout.lineWidth).join(' ');
}

// The path of a line's placed points, broken where a y is null (NaN in the core).
function PathOf(points) {
  let path = '';
  let pen = 'M';
  for (let i = 0; i < points.length; i += 2) {
    if (points[i + 1] === null || points[i] === null) {
      pen = 'M';
      continue;
    }
    path += pen + points[i].toFixed(2) + ' ' + points[i + 1].toFixed(2);
    pen = 'L';
  }
  return path;
}

// The grid, the ticks and the labels that have room, the frame and the axes' titles.
function Axes(svg, layout) {
  const [left, top, width, height] = layout.plot;
  const right = left + width;
  const bottom = top + height;
  const ink = InkColour(layout.ink);
  const grid = InkColour(layout.grid);
  const axes = Element('g', { fill: ink, 'stroke-width': 1 }, svg);
  for (const tick of layout.xTicks) {
    Line(axes, [tick.at, top], [tick.at, bottom], grid);
    Line(axes, [tick.at, bottom], [tick.at, bottom + layout.tickLength], ink);
    if (tick.label) {
      LaidText(axes, tick.label, layout.text);
    }
  }
  for (const tick of layout.yTicks) {
    Line(axes, [left, tick.at], [right, tick.at], grid);
    Line(axes, [left - layout.tickLength, tick.at], [left, tick.at], ink);
    if (tick.label) {
      LaidText(axes, tick.label, layout.text);
    }
  }
  Element('rect', { x: left, y: top, width, height, fill: 'none', stroke: ink }, axes);
  LaidText(axes, layout.xTitle, layout.text);
  const [turnX, turnY] = layout.yTitleTurn;
  LaidText(axes, layout.yTitle, layout.text,
           { transform: `translate(${turnX} ${turnY}) rotate(-90)` });
}

function Curves(svg, layout, palette) {
  const [x, y, width, height] = layout.plot;
  const clip = Element('clipPath', { id: 'kalvestro-plot' }, Element('defs', {}, svg));
  Element('rect', { x, y, width, height }, clip);
  const lines = Element('g', { 'clip-path': 'url(#kalvestro-plot)', fill: 'none',
                               'stroke-width': layout.lineWidth, 'stroke-linejoin': 'round' },
                        svg);
  for (const curve of layout.lines) {
    const path = Element('path', { d: PathOf(curve.points), stroke: Colour(palette, curve.colour),
                                   'data-colour': curve.colour }, lines);
    if (curve.dashed) {
      path.setAttribute('stroke-dasharray', DashArray(layout));
    }
  }
}

function Legend(svg, layout, palette) {
  const group = Element('g', { 'stroke-width': layout.lineWidth }, svg);
  for (const block of layout.legend) {
    const colour = block.note ? InkColour(layout.noteInk) : Colour(palette, block.colour);
    for (const stroke of block.strokes) {
      Line(group, [stroke.x, stroke.y], [stroke.toX, stroke.y], colour,
           stroke.dashed ? { 'stroke-dasharray': DashArray(layout) } : {});
    }
    for (const line of block.lines) {
      LaidText(group, line, layout.text,
               { fill: block.note ? InkColour(layout.noteInk) : InkColour(layout.ink), stroke: 'none' });
    }
  }
}

// picture drawn where layout puts it.
export function ChartSvg(picture, layout, palette) {
  const svg = Element('svg', {
    xmlns: kSvg, width: picture.width, height: picture.height,
    viewBox: `0 0 ${picture.width} ${picture.height}`, role: 'img',
    'font-family': kChartFontFamily, 'font-size': layout.text.pixels,
  });
  Element('title', {}, svg).textContent = picture.title;
  Element('rect', { width: picture.width, height: picture.height, fill: '#ffffff' }, svg);
  for (const line of layout.titleLines) {
    LaidText(svg, line, layout.title, { 'font-size': layout.title.pixels, 'font-weight': 'bold',
                                        fill: InkColour(layout.ink) });
  }
  Axes(svg, layout);
  Curves(svg, layout, palette);
  Legend(svg, layout, palette);
  return svg;
}

// The SVG file's bytes, as downloaded.
export function SvgFile(svg) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
}

// The chart as PNG: the SVG drawn on a canvas of its size, from a blob of the page's own making.
export function PngFile(svg) {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(new Blob([SvgFile(svg)], { type: 'image/svg+xml' }));
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = Number(svg.getAttribute('width'));
      canvas.height = Number(svg.getAttribute('height'));
      canvas.getContext('2d').drawImage(image, 0, 0);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('the chart could not be drawn as PNG'));
    };
    image.src = url;
  });
}
