// The window's controls, built from its own control table (the layout the build writes from it):
// the same places, sizes, captions, fonts and colours, in the same focus order.
import { ReadableOn } from './contrast.js';

const kCornerFraction = 0.1; // a rounded frame's corner radius, of its shorter side
const kNoFocus = -1;

export function ReadLayout() {
  return JSON.parse(document.getElementById('layout').textContent);
}

// The light look's colours, for the style sheet.
export function ApplyPalette(palette, root = document.documentElement) {
  for (const [role, colour] of Object.entries(palette)) {
    root.style.setProperty('--' + role.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase()), colour);
  }
}

// A wrapped caption keeps a parenthesised group on one line: "( q )" never splits.
export function KeepGroupsTogether(caption) {
  let depth = 0;
  return [...caption].map((c) => {
    depth += c === '(' ? 1 : c === ')' ? -1 : 0;
    return depth > 0 && c === ' ' ? '\u00a0' : c;
  }).join('');
}

function MakeLabel(row) {
  const label = document.createElement('div');
  label.className = 'control label' + (row.sizesToText ? ' to-text' : '');
  label.textContent = row.caption;
  return label;
}

function MakeEntry(row) {
  const entry = document.createElement('input');
  entry.type = 'text';
  entry.className = 'control entry';
  entry.autocomplete = 'off';
  entry.spellcheck = false;
  entry.setAttribute('aria-label', row.accessibleName);
  return entry;
}

function MakeButton(row, palette) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'control button';
  button.textContent = KeepGroupsTogether(row.caption);
  button.style.setProperty('--back', row.backColour ?? palette.button);
  return button;
}

function MakeShape(row) {
  const shape = document.createElement('div');
  shape.className = 'control shape';
  shape.setAttribute('aria-hidden', 'true');
  shape.style.borderWidth = row.lineWidth + 'px';
  shape.style.borderColor = row.foreColour ?? '#000000';
  if (row.kind === 'roundedRectangle') {
    const inset = row.lineWidth / 2;
    const radius = Math.min(row.width, row.height) * kCornerFraction + inset;
    shape.style.borderRadius = radius + 'px';
  }
  return shape;
}

function MakePictureBox(row) {
  const box = document.createElement('div');
  box.className = 'control picture-box';
  box.setAttribute('role', 'group');
  box.setAttribute('aria-label', row.accessibleName);
  return box;
}

function MakePicture(row, pictures) {
  const picture = document.createElement('div');
  picture.className = 'control picture';
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', row.accessibleName);
  const image = document.createElement('img');
  image.src = pictures['1x'];
  image.srcset = pictures['1x'] + ' 1x, ' + pictures['2x'] + ' 2x';
  image.alt = '';
  picture.append(image);
  return picture;
}

function MakeControl(row, layout) {
  switch (row.kind) {
    case 'label':
      return MakeLabel(row);
    case 'entry':
      return MakeEntry(row);
    case 'graphicalButton':
    case 'button':
      return MakeButton(row, layout.palette);
    case 'rectangle':
    case 'roundedRectangle':
      return MakeShape(row);
    case 'pictureBox':
      return MakePictureBox(row);
    case 'picture':
      return MakePicture(row, layout.pictures);
  }
  throw new TypeError('KALVESTRO: a control of unknown kind ' + row.kind);
}

function Place(row, control, palette) {
  control.id = row.name;
  control.style.left = row.left + 'px';
  control.style.top = row.top + 'px';
  if (!row.sizesToText) {
    control.style.width = row.width + 'px';
    control.style.height = row.height + 'px';
  }
  control.style.setProperty('--points', row.fontPoints + 'pt');
  // A colour too faint on its ground for small text (the window's red hint on its grey) is
  // drawn darker, so that every reader can read it.
  if (row.foreColour && row.kind === 'label') {
    control.style.color = ReadableOn(row.foreColour, row.backColour ?? palette.window);
  }
  SetFocusable(row, control);
}

function SetFocusable(row, control) {
  const focusable = row.focusOrder !== kNoFocus;
  const natural = control instanceof HTMLInputElement || control instanceof HTMLButtonElement;
  if (focusable && !natural) {
    control.tabIndex = 0;
  } else if (!focusable && natural) {
    control.tabIndex = -1;
  }
}

// Outlines first, beneath everything, as frames drawn on the window itself; then the other
// controls without focus; then those with focus, in the window's focus order, which is the
// order of the document.
const IsShape = (row) => row.kind === 'rectangle' || row.kind === 'roundedRectangle';

function BuildOrder(controls) {
  const rank = (row) => (IsShape(row) ? 0 : row.focusOrder === kNoFocus ? 1 : 2);
  return [...controls].sort((a, b) => rank(a) - rank(b) || a.focusOrder - b.focusOrder);
}

// The label in the largest type, the window's title, is the page's heading.
function MarkHeading(layout, controls) {
  const labels = layout.controls.filter((row) => row.kind === 'label' && row.caption.trim() !== '');
  const title = labels.reduce((a, b) => (b.fontPoints > a.fontPoints ? b : a));
  const heading = controls.get(title.name);
  heading.setAttribute('role', 'heading');
  heading.setAttribute('aria-level', '1');
}

export function BuildControls(layout, form) {
  const controls = new Map();
  let right = 0;
  let bottom = 0;
  for (const row of BuildOrder(layout.controls)) {
    const control = MakeControl(row, layout);
    Place(row, control, layout.palette);
    (row.parent ? controls.get(row.parent) : form).append(control);
    controls.set(row.name, control);
    if (!row.parent) {
      right = Math.max(right, row.left + row.width);
      bottom = Math.max(bottom, row.top + row.height);
    }
  }
  MarkHeading(layout, controls);
  form.style.width = right + 'px';
  form.style.height = bottom + 'px';
  return controls;
}
