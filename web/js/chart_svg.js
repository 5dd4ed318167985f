// roc's chart drawn in the page as SVG, from the picture the core places on the CLI's axes: the
// same lines, ticks, titles and legend, in the same palette, the window solid, the exact theory
// dashed.
const kSvg = 'http://www.w3.org/2000/svg';
// Sizes at the default 1200 by 800, scaled with the picture, as the CLI's charts.
const kReferenceWidth = 1200;
const kReferenceHeight = 800;
const kTextSize = 15;
const kTitleSize = 20;
const kSmallestText = 11;
const kLineWidth = 2.5;
const kStroke = 30;
const kInk = '#222222';
const kGrid = '#dddddd';
const kNoteInk = '#555555';
const kDash = [9, 6];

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

function Text(parent, x, y, text, attributes) {
  const element = Element('text', { x, y, ...attributes }, parent);
  element.textContent = text;
  return element;
}

export function Colour(palette, index) {
  return '#' + palette[index % palette.length].toString(16).padStart(6, '0');
}

// The path of a line's points, broken where a y is null (NaN in the core).
function PathOf(points, place) {
  let path = '';
  let pen = 'M';
  for (let i = 0; i < points.length; i += 2) {
    if (points[i + 1] === null || points[i] === null) {
      pen = 'M';
      continue;
    }
    path += pen + place.X(points[i]).toFixed(2) + ' ' + place.Y(points[i + 1]).toFixed(2);
    pen = 'L';
  }
  return path;
}

export function ChartSvg(picture, palette) {
  const scale = Math.min(picture.width / kReferenceWidth, picture.height / kReferenceHeight);
  const text = Math.max(kSmallestText, kTextSize * scale);
  const title = Math.max(kSmallestText * kTitleSize / kTextSize, kTitleSize * scale);
  const line = Math.max(1, kLineWidth * scale);
  const stroke = kStroke * scale;
  const svg = Element('svg', {
    xmlns: kSvg, width: picture.width, height: picture.height,
    viewBox: `0 0 ${picture.width} ${picture.height}`, role: 'img',
    'font-family': 'DejaVu Sans, Liberation Sans, Arial, sans-serif', 'font-size': text,
  });
  Element('title', {}, svg).textContent = picture.title;
  Element('rect', { width: picture.width, height: picture.height, fill: '#ffffff' }, svg);
  const legendWidth = Math.max(...picture.legend.map((entry) => entry.label.length),
                               picture.solidMeans.length, picture.dashedMeans.length) *
                      text * 0.6 + stroke * 2.5;
  const plot = {
    left: text * 5, top: title * 2.5,
    right: picture.width - legendWidth - text * 2, bottom: picture.height - text * 4.5,
  };
  const place = {
    X: (p) => plot.left + (p - picture.x.from) / (picture.x.to - picture.x.from) *
              (plot.right - plot.left),
    Y: (p) => plot.bottom - (p - picture.y.from) / (picture.y.to - picture.y.from) *
              (plot.bottom - plot.top),
  };
  Text(svg, picture.width / 2, title * 1.4, picture.title,
       { 'text-anchor': 'middle', 'font-size': title, 'font-weight': 'bold', fill: kInk });
  const axes = Element('g', { fill: kInk }, svg);
  for (const [position, label] of picture.x.ticks) {
    const x = place.X(position);
    const major = label !== '';
    Element('line', { x1: x, x2: x, y1: major ? plot.top : plot.bottom - text / 3, y2: plot.bottom,
                      stroke: major ? kGrid : kInk }, axes);
    if (major) {
      Text(axes, x, plot.bottom + text * 1.3, label, { 'text-anchor': 'middle' });
    }
  }
  for (const [position, label] of picture.y.ticks) {
    const y = place.Y(position);
    const major = label !== '';
    Element('line', { x1: plot.left, x2: major ? plot.right : plot.left + text / 3, y1: y, y2: y,
                      stroke: major ? kGrid : kInk }, axes);
    if (major) {
      Text(axes, plot.left - text / 2, y + text / 3, label, { 'text-anchor': 'end' });
    }
  }
  Element('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left,
                    height: plot.bottom - plot.top, fill: 'none', stroke: kInk }, axes);
  Text(axes, (plot.left + plot.right) / 2, plot.bottom + text * 3, picture.x.title,
       { 'text-anchor': 'middle' });
  Text(axes, 0, 0, picture.y.title, {
    'text-anchor': 'middle',
    transform: `translate(${text * 1.2} ${(plot.top + plot.bottom) / 2}) rotate(-90)`,
  });
  const clip = Element('clipPath', { id: 'kalvestro-plot' }, Element('defs', {}, svg));
  Element('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left,
                    height: plot.bottom - plot.top }, clip);
  const lines = Element('g', { 'clip-path': 'url(#kalvestro-plot)', fill: 'none',
                               'stroke-width': line, 'stroke-linejoin': 'round' }, svg);
  for (const curve of picture.lines) {
    const path = Element('path', { d: PathOf(curve.points, place),
                                   stroke: Colour(palette, curve.colour),
                                   'data-colour': curve.colour }, lines);
    if (curve.dashed) {
      path.setAttribute('stroke-dasharray', kDash.map((d) => d * line / kLineWidth).join(' '));
    }
  }
  Legend(svg, picture, palette, { x: plot.right + text * 1.5, y: plot.top, text, line, stroke });
  return svg;
}

function Legend(svg, picture, palette, at) {
  const legend = Element('g', { 'stroke-width': at.line }, svg);
  const dash = kDash.map((d) => d * at.line / kLineWidth).join(' ');
  const row = at.text * 1.6;
  let y = at.y + at.text;
  const strokes = (colour, solid, dashed) => {
    if (solid) {
      Element('line', { x1: at.x, x2: at.x + at.stroke, y1: y - at.text / 3, y2: y - at.text / 3,
                        stroke: colour }, legend);
    }
    if (dashed) {
      const from = at.x + (solid ? at.stroke * 1.2 : 0);
      Element('line', { x1: from, x2: from + at.stroke, y1: y - at.text / 3, y2: y - at.text / 3,
                        stroke: colour, 'stroke-dasharray': dash }, legend);
    }
  };
  for (const [means, solid] of [[picture.solidMeans, true], [picture.dashedMeans, false]]) {
    strokes(kNoteInk, solid, !solid);
    Text(legend, at.x + at.stroke * 2.5, y, means, { fill: kNoteInk, stroke: 'none' });
    y += row;
  }
  y += row / 2;
  for (const entry of picture.legend) {
    strokes(Colour(palette, entry.colour), true, true);
    Text(legend, at.x + at.stroke * 2.5, y, entry.label, { fill: kInk, stroke: 'none' });
    y += row;
  }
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
