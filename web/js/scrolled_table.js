// A table of any length in a box of the page's height: its caption and heading stay in view, and
// only the rows that fit are in the document, read from the rows as the box scrolls, so that a
// million rows cost the page a screenful of elements. Each row says its place among all
// (aria-rowindex of aria-rowcount), and the keys of a table move through all of them: the arrows,
// PageUp, PageDown, Home and End.
import { Make } from './make_element.js';

// The box's scroll length stays within what every browser lays out (Firefox lays out a box of 17
// million pixels, and one of 30 million as none); a longer table moves more than a pixel a row.
const kMostScrollPx = 10_000_000;
// The heading is the first row of the table as assistive technology counts them.
const kHeadingRows = 1;

export class ScrolledTable {
  // rows: the count, the headings, which columns are numeric, and Row(i) for the cells of each.
  constructor(rows, caption, parent) {
    this.rows = rows;
    this.first = 0;
    this.widths = [];
    this.position = Make('p', { id: 'table-position' }, parent);
    this.box = Make('div', { id: 'table-box', class: 'table-box', tabindex: '0', role: 'region',
                             'aria-labelledby': 'table-caption' }, parent);
    this.table = Make('table', { id: 'table-rows',
                                 'aria-rowcount': String(rows.count + kHeadingRows) }, this.box);
    Make('caption', { id: 'table-caption' }, this.table, caption);
    const heading = Make('tr', { 'aria-rowindex': '1' }, Make('thead', {}, this.table));
    this.headings = rows.headings.map((cell) => Make('th', { scope: 'col' }, heading, cell));
    this.body = Make('tbody', {}, this.table);
    this.scrollLength = Make('div', { class: 'table-length', 'aria-hidden': 'true' }, this.box);
    this.box.addEventListener('scroll', () => this.Schedule());
    this.box.addEventListener('keydown', (event) => this.Key(event));
    // Its height follows the page's; hidden, it has none, and fits when shown. A frame later, so
    // that its own change of size is not seen within the same frame.
    this.resizing = new ResizeObserver(() => requestAnimationFrame(() => this.Fit()));
    this.resizing.observe(this.box);
    this.KeepRows(Math.min(1, rows.count));
    this.Render();
  }

  Close() {
    this.resizing.disconnect();
  }

  // The rows in the document: count of them, each with its cells.
  KeepRows(count) {
    while (this.body.rows.length < count) {
      const row = Make('tr', {}, this.body);
      this.rows.numeric.forEach((numeric) => Make('td', numeric ? { class: 'number' } : {}, row));
    }
    while (this.body.rows.length > count) {
      this.body.lastChild.remove();
    }
  }

  // As many rows as the box holds at its most height; the others are its scroll length.
  Fit() {
    const sample = this.body.rows[0];
    const rowHeight = sample ? sample.getBoundingClientRect().height : 0;
    const most = parseFloat(getComputedStyle(this.box).maxHeight);
    if (rowHeight === 0 || !(most > 0)) {
      return;
    }
    const frame = this.box.offsetHeight - this.box.clientHeight;
    const above = sample.getBoundingClientRect().top - this.table.getBoundingClientRect().top;
    const fit = Math.max(1, Math.floor((most - frame - above) / rowHeight));
    const shown = Math.min(this.rows.count, fit);
    this.KeepRows(shown);
    const length = Math.min((this.rows.count - shown) * rowHeight, kMostScrollPx);
    this.scrollLength.style.height = length + 'px';
    this.Render();
  }

  // The rows the box can move through, and its scroll length for them.
  Range() {
    return { rows: this.rows.count - this.body.rows.length,
             pixels: this.box.scrollHeight - this.box.clientHeight };
  }

  Schedule() {
    if (!this.scheduled) {
      this.scheduled = true;
      requestAnimationFrame(() => this.Render());
    }
  }

  Render() {
    this.scheduled = false;
    const range = this.Range();
    this.first = range.rows > 0 && range.pixels > 0
      ? Math.min(range.rows, Math.round((this.box.scrollTop / range.pixels) * range.rows)) : 0;
    const shown = this.body.rows;
    for (let k = 0; k < shown.length; ++k) {
      const index = this.first + k;
      shown[k].setAttribute('aria-rowindex', String(index + kHeadingRows + 1));
      this.rows.Row(index).forEach((cell, i) => {
        shown[k].cells[i].textContent = cell;
      });
    }
    this.KeepWidths();
    this.position.textContent = shown.length === 0 ? 'no rows'
      : 'rows ' + (this.first + 1) + ' to ' + (this.first + shown.length) + ' of ' +
        this.rows.count;
  }

  // A column is as wide as its widest row so far: the columns stay put while the rows go by.
  KeepWidths() {
    this.headings.forEach((cell, i) => {
      const style = getComputedStyle(cell);
      const width = cell.clientWidth - parseFloat(style.paddingLeft) -
                    parseFloat(style.paddingRight);
      if (width > (this.widths[i] ?? 0)) {
        this.widths[i] = width;
        cell.style.minWidth = width + 'px';
      }
    });
  }

  Key(event) {
    if (event.altKey || event.metaKey) {
      return;
    }
    const page = Math.max(1, this.body.rows.length - 1);
    const to = { ArrowDown: this.first + 1, ArrowUp: this.first - 1, PageDown: this.first + page,
                 PageUp: this.first - page, Home: 0, End: this.rows.count }[event.key];
    if (to === undefined) {
      return;
    }
    event.preventDefault();
    this.ScrollTo(to);
  }

  // Shows the rows from first on, or the last screenful.
  ScrollTo(first) {
    const range = this.Range();
    const row = Math.max(0, Math.min(range.rows, first));
    this.box.scrollTop = range.rows > 0 ? (row / range.rows) * range.pixels : 0;
    this.Render();
  }
}
