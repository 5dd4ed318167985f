// The window Form1: its handlers, as the window's, on the same core.
import { CalcOutcome, Pattern, SearchOutcome } from './core.js';
import { DecimalPointHint } from './decimal_point_hint.js';
import { KeyFilter } from './key_filter.js';

const kTimerIntervalMs = 1000;
// What the red back colour shows, for a screen reader.
const kBusyDescription = 'in calcolo';

export class Form1 {
  constructor(core, layout, controls, form, announcer, decimalSeparator) {
    this.core = core;
    this.layout = layout;
    this.announcer = announcer;
    this.decimalSeparator = decimalSeparator;
    this.spoken = new Map(layout.controls.filter((row) => row.kind === 'label' && row.accessibleName)
      .map((row) => [row.name, row.accessibleName]));
    this.decimalPointHint = new DecimalPointHint(layout.decimalPointHint, form);
    this.keyFilter = new KeyFilter((entry, discarded) =>
      this.decimalPointHint.Answer(entry, discarded));
    for (const name of ['Text1', 'Text3', 'Text4', 'Text6', 'Label11', 'Label20', 'Label27',
                        'Command1', 'Command2', 'Command3', 'Command4']) {
      this[name] = controls.get(name);
    }
  }

  Start() {
    this.Command1.addEventListener('click', () => this.Command1_Click());
    this.Command2.addEventListener('click', () => this.Command2_Click());
    this.Command3.addEventListener('click', () => this.Command3_Click());
    this.Command4.addEventListener('click', () => this.Command4_Click());
    for (const button of [this.Command1, this.Command2, this.Command3, this.Command4]) {
      PressOnReturn(button);
    }
    this.keyFilter.Watch(this.Text1, (keyAscii) => this.text1_KeyPress(keyAscii));
    this.keyFilter.Watch(this.Text3, (keyAscii) => this.text3_KeyPress(keyAscii));
    this.keyFilter.Watch(this.Text4, (keyAscii) => this.text4_KeyPress(keyAscii));
    this.keyFilter.Watch(this.Text6, (keyAscii) => this.text6_KeyPress(keyAscii));
    this.Command1.focus();
    this.timer = setInterval(() => this.Timer2_Timer(), kTimerIntervalMs);
  }

  ReadEntry(entry) {
    return this.core.ReadNumber(entry.value);
  }

  Display(value, pattern) {
    return this.core.FormatPattern(value, pattern, this.decimalSeparator);
  }

  SetCaption(display, caption) {
    display.textContent = caption;
  }

  Announce(display) {
    this.announcer.Announce(this.spoken.get(display.id), display.textContent);
  }

  SetBackColour(button, colour) {
    button.style.setProperty('--back', colour);
    button.classList.toggle('busy', colour === this.layout.busyColour);
    if (colour === this.layout.busyColour) {
      button.setAttribute('aria-description', kBusyDescription);
    } else {
      button.removeAttribute('aria-description');
    }
  }

  HasBackColour(button, colour) {
    return button.style.getPropertyValue('--back') === colour;
  }

  Command1_Click() {
    this.SetCaption(this.Label27, '');
    this.SetBackColour(this.Command1, this.layout.busyColour);
    this.SetCaption(this.Label11, '');
    this.s1();
    this.Announce(this.Label11);
  }

  s1() {
    const pfa = this.ReadEntry(this.Text1);
    if (this.core.SearchThreshold(pfa) === SearchOutcome.AboveLimit) {
      this.Text1.value = '';
      this.Text1.dispatchEvent(new Event('input', { bubbles: true }));
    }
    this.SetCaption(this.Label11, this.Display(this.core.State().q, Pattern.Threshold));
    this.SetBackColour(this.Command1, this.layout.idleColour);
  }

  Command2_Click() {
    this.SetCaption(this.Label11, '');
    this.SetCaption(this.Label20, '');
    this.SetCaption(this.Label27, '');
    for (const entry of [this.Text1, this.Text3, this.Text4, this.Text6]) {
      entry.value = '';
      entry.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }

  Command3_Click() {
    this.SetCaption(this.Label20, '');
    const bw = this.ReadEntry(this.Text3);
    const rc = this.ReadEntry(this.Text4);
    const snrDb = this.ReadEntry(this.Text6);
    const index = this.core.DetectionIndex(bw, rc, snrDb);
    if (index.outcome === CalcOutcome.Computed) {
      this.core.StoreD(index.value);
      this.SetCaption(this.Label20, this.Display(index.value, Pattern.Index));
      this.Announce(this.Label20);
    }
  }

  // The red back colour is the request itself: the next tick serves it.
  Command4_Click() {
    this.SetBackColour(this.Command4, this.layout.busyColour);
    this.SetCaption(this.Label27, '');
  }

  Timer2_Timer() {
    if (this.HasBackColour(this.Command4, this.layout.busyColour)) {
      this.s3();
    }
  }

  s3() {
    const percent = this.core.DetectionPercent();
    if (percent.outcome === CalcOutcome.Computed) {
      this.SetCaption(this.Label27, this.Display(percent.value, Pattern.Percent));
      this.Announce(this.Label27);
    }
    this.SetBackColour(this.Command4, this.layout.idleColour);
  }

  text1_KeyPress(keyAscii) {
    return this.core.AcceptKey(keyAscii);
  }

  text3_KeyPress(keyAscii) {
    return this.core.AcceptKey(keyAscii);
  }

  text4_KeyPress(keyAscii) {
    return this.core.AcceptKey(keyAscii);
  }

  text6_KeyPress(keyAscii) {
    return this.core.AcceptKey(keyAscii);
  }
}

// Return and Enter press a button as Space does; a held key presses once.
function PressOnReturn(button) {
  button.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) {
      return;
    }
    event.preventDefault();
    if (!event.repeat) {
      button.click();
    }
  });
}
