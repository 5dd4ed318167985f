// Says, at once and without a dialog, why a typed comma did not land, as the window does: a hint
// just below the entry, an alert a screen reader speaks as it shows and the entry's description
// while it stands, gone at the next key or when the entry loses the focus.
const kComma = ',';
const kGap = 2; // pixels between the entry and the hint

export class DecimalPointHint {
  constructor(text, form) {
    this.hint = document.createElement('div');
    this.hint.id = 'DecimalPointHint';
    this.hint.className = 'hint';
    this.hint.setAttribute('role', 'alert');
    this.hint.hidden = true;
    this.text = text;
    this.entry = null;
    form.append(this.hint);
  }

  // What reached entry and what its handler discarded: the hint for a comma, none for the rest.
  Answer(entry, discarded) {
    if (discarded.includes(kComma)) {
      this.ShowBelow(entry);
    } else {
      this.Dismiss();
    }
  }

  // Below the entry and as far left as it, unless that runs past the form's right edge.
  ShowBelow(entry) {
    if (this.entry !== entry) {
      this.Dismiss();
      this.entry = entry;
      entry.addEventListener('blur', () => this.Dismiss(), { once: true });
    }
    const form = this.hint.parentElement;
    this.hint.textContent = '';
    this.hint.hidden = false;
    this.hint.textContent = this.text;
    const left = Math.min(entry.offsetLeft, form.offsetWidth - this.hint.offsetWidth);
    this.hint.style.left = Math.max(0, left) + 'px';
    this.hint.style.top = entry.offsetTop + entry.offsetHeight + kGap + 'px';
    entry.setAttribute('aria-describedby', this.hint.id);
  }

  Dismiss() {
    if (this.entry === null) {
      return;
    }
    this.hint.hidden = true;
    this.entry.removeAttribute('aria-describedby');
    this.entry = null;
  }
}
