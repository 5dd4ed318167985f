// roc's chart drawn in the page as SVG, from the picture the core places on the program's axes:
// the same lines, ticks, titles and legend, in the same palette, the window solid, the exact
// theory dashed, laid out by the program's rules (chart_layout.js).
import { kFontFamily } from './chart_layout.js';

const kSvg = 'http://www.w3.org/2000/svg';
const kInk = '#222222';
const kGrid = '#dddddd';
const kNoteInk = '#555555';
// A dashed line's dash and gap, in line widths.
const kDash = [4, 2];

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

function Line(parent, from, to, stroke, attributes = {}) {
  return Element('line', { x1: from[0], y1: from[1], x2: to[0], y2: to[1], stroke, ...attributes },
                 parent);
}

export function Colour(palette, index) {
  return '#' + palette[index % palette.length].toString(16).padStart(6, '0');
}

function DashArray(line) {
  return kDash.map((d) => d * line).join(' ');
}

// Where positions on the two axes land in the plot.
function PlacementOf(picture, plot) {
  return {
    X: (p) => plot.left + (p - picture.x.from) / (picture.x.to - picture.x.from) *
              (plot.right - plot.left),
    Y: (p) => plot.bottom - (p - picture.y.from) / (picture.y.to - picture.y.from) *
              (plot.bottom - plot.top),
  };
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

// Ticks, their labels (those crowded at one end keep the ones that have room), the frame and the
// axes' titles: x below its labels, y turned along the left edge.
function Axes(svg, picture, layout, place) {
  const { plot } = layout;
  const metrics = layout.fonts.text;
  const height = metrics.height;
  const tick = height / 3;
  const gap = metrics.averageCharWidth * 1.5;
  const axes = Element('g', { fill: kInk, 'stroke-width': 1 }, svg);
  let lastRight = null;
  for (const [position, label] of picture.x.ticks) {
    const x = place.X(position);
    Line(axes, [x, plot.top], [x, plot.bottom], kGrid);
    Line(axes, [x, plot.bottom], [x, plot.bottom + tick], kInk);
    const width = metrics.Advance(label);
    if (lastRight === null || x - width / 2 > lastRight + gap) {
      Text(axes, x, plot.bottom + tick + metrics.ascent, label, { 'text-anchor': 'middle' });
      lastRight = x + width / 2;
    }
  }
  let lastTop = null;
  for (const [position, label] of picture.y.ticks) {
    const y = place.Y(position);
    Line(axes, [plot.left, y], [plot.right, y], kGrid);
    Line(axes, [plot.left - tick, y], [plot.left, y], kInk);
    if (lastTop === null || y + height / 2 < lastTop) {
      Text(axes, plot.left - tick - gap / 2, y - height / 2 + metrics.ascent, label,
           { 'text-anchor': 'end' });
      lastTop = y - height / 2;
    }
  }
  Element('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left,
                    height: plot.bottom - plot.top, fill: 'none', stroke: kInk }, axes);
  Text(axes, (plot.left + plot.right) / 2, plot.bottom + tick + height * 1.25 + metrics.ascent,
       picture.x.title, { 'text-anchor': 'middle' });
  Text(axes, 0, height * 0.1 + metrics.ascent, picture.y.title, {
    'text-anchor': 'middle',
    transform: `translate(${height * 0.2} ${(plot.top + plot.bottom) / 2}) rotate(-90)`,
  });
}

function Curves(svg, picture, layout, place, palette) {
  const { plot } = layout;
  const clip = Element('clipPath', { id: 'kalvestro-plot' }, Element('defs', {}, svg));
  Element('rect', { x: plot.left, y: plot.top, width: plot.right - plot.left,
                    height: plot.bottom - plot.top }, clip);
  const lines = Element('g', { 'clip-path': 'url(#kalvestro-plot)', fill: 'none',
                               'stroke-width': layout.fonts.line, 'stroke-linejoin': 'round' },
                        svg);
  for (const curve of picture.lines) {
    const path = Element('path', { d: PathOf(curve.points, place),
                                   stroke: Colour(palette, curve.colour),
                                   'data-colour': curve.colour }, lines);
    if (curve.dashed) {
      path.setAttribute('stroke-dasharray', DashArray(layout.fonts.line));
    }
  }
}

function Legend(svg, layout, palette) {
  const { legend, legendAt } = layout;
  const metrics = layout.fonts.text;
  const line = layout.fonts.line;
  const group = Element('g', { 'stroke-width': line, transform: `translate(${legendAt[0]} ${legendAt[1]})` },
                        svg);
  for (const item of legend.items) {
    const colour = item.note ? kNoteInk : Colour(palette, item.colour);
    const [x, y] = item.strokesAt;
    if (item.strokes !== 'dashed') {
      Line(group, [x, y], [x + legend.stroke, y], colour);
    }
    if (item.strokes !== 'solid') {
      const from = item.strokes === 'both' ? x + 1.25 * legend.stroke : x;
      Line(group, [from, y], [from + legend.stroke, y], colour,
           { 'stroke-dasharray': DashArray(line) });
    }
    item.lines.forEach((text, row) => {
      Text(group, item.textAt[0], item.textAt[1] + row * metrics.height + metrics.ascent, text,
           { fill: item.note ? kNoteInk : kInk, stroke: 'none' });
    });
  }
}

// picture drawn where layout (ChartLayout's) puts it.
export function ChartSvg(picture, layout, palette) {
  const svg = Element('svg', {
    xmlns: kSvg, width: picture.width, height: picture.height,
    viewBox: `0 0 ${picture.width} ${picture.height}`, role: 'img',
    'font-family': kFontFamily, 'font-size': layout.fonts.text.pixels,
  });
  Element('title', {}, svg).textContent = picture.title;
  Element('rect', { width: picture.width, height: picture.height, fill: '#ffffff' }, svg);
  const title = layout.fonts.title;
  layout.title.forEach((text, row) => {
    Text(svg, picture.width / 2, layout.margin + row * title.height + title.ascent, text, {
      'text-anchor': 'middle', 'font-size': title.pixels,
      'font-weight': 'bold', fill: kInk });
  });
  const place = PlacementOf(picture, layout.plot);
  Axes(svg, picture, layout, place);
  Curves(svg, picture, layout, place, palette);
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
