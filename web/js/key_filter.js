// Hands each character typed into a watched entry to that entry's handler, as the window's key
// filter does, and drops the key press when the handler sets the code to 0. Ctrl with a letter
// types its control code, Backspace 8, Enter 13, Escape 27; a character above 255 an
// out-of-range code. Keys that type nothing (arrows, Home, End, Delete, Tab, function keys) pass.
// A backspace code typed by another key (Ctrl+H) deletes as Backspace does. Text an input method
// or an on-screen keyboard inserts passes the handler character by character; pastes and drops
// are not typed and pass unfiltered. After every key press but a lone modifier, and every inserted
// text, it tells what the handler discarded, if anything.
const kBackspaceCode = 8;
const kUntypableCode = -1;
const kHighestTypedCode = 255;
const kFirstPrintable = 0x20;
const kDeleteCharacter = 0x7f;
const kEditingKeys = new Map([['Backspace', kBackspaceCode], ['Enter', 13], ['Escape', 27]]);
const kLetterKey = /^Key([A-Z])$/;
const kModifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock']);

function ControlCode(event) {
  const letter = kLetterKey.exec(event.code);
  if (!event.ctrlKey || event.altKey || event.metaKey || letter === null) {
    return null;
  }
  return letter[1].charCodeAt(0) - 'A'.charCodeAt(0) + 1;
}

// The code of one character; a control character types nothing.
function CharacterCode(character) {
  const code = character.codePointAt(0);
  if (code < kFirstPrintable || code === kDeleteCharacter) {
    return null;
  }
  return code > kHighestTypedCode ? kUntypableCode : code;
}

export function TypedCode(event) {
  const control = ControlCode(event);
  if (control !== null) {
    return control;
  }
  if (event.metaKey || event.key === 'Tab') {
    return null;
  }
  if (kEditingKeys.has(event.key)) {
    return kEditingKeys.get(event.key);
  }
  // Named keys ("ArrowLeft", "Dead", "Process") type nothing.
  return [...event.key].length === 1 ? CharacterCode(event.key) : null;
}

function Backspace(entry) {
  const start = entry.selectionStart;
  const end = entry.selectionEnd;
  if (start === null || (start === 0 && end === 0)) {
    return;
  }
  entry.setRangeText('', start === end ? start - 1 : start, end, 'end');
  entry.dispatchEvent(new Event('input', { bubbles: true }));
}

// The character the key press typed when the handler discarded it, else the empty text.
function FilterKeyPress(entry, handler, event) {
  const code = TypedCode(event);
  if (code === null) {
    return '';
  }
  const keyAscii = handler(code);
  if (keyAscii === kBackspaceCode && event.key !== 'Backspace') {
    event.preventDefault();
    Backspace(entry);
  } else if (keyAscii === 0) {
    event.preventDefault();
    return code === kUntypableCode ? event.key : String.fromCharCode(code);
  }
  return '';
}

// Keeps the characters of inserted text that the handler admits; returns the others.
function FilterInsertion(entry, handler, event) {
  const admitted = [];
  const discarded = [];
  for (const character of event.data) {
    const code = CharacterCode(character);
    (code !== null && handler(code) !== 0 ? admitted : discarded).push(character);
  }
  if (discarded.length > 0) {
    event.preventDefault();
    entry.setRangeText(admitted.join(''), entry.selectionStart, entry.selectionEnd, 'end');
    entry.dispatchEvent(new Event('input', { bubbles: true }));
  }
  return discarded.join('');
}

export class KeyFilter {
  // filtered(entry, discarded) hears of every key press and insertion filtered.
  constructor(filtered) {
    this.filtered = filtered;
  }

  Watch(entry, handler) {
    entry.addEventListener('keydown', (event) => {
      if (event.isComposing || kModifierKeys.has(event.key)) {
        return;
      }
      this.filtered(entry, FilterKeyPress(entry, handler, event));
    });
    entry.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertText' && event.data !== null) {
        this.filtered(entry, FilterInsertion(entry, handler, event));
      }
    });
  }
}
