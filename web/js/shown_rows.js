// A table as the core hands it to the page: its caption, headings and notes as they are, and its
// rows kept as the worker's bytes with where each starts, so that a row's cells are read only
// when it is shown and no row holds a string of its own meanwhile.
export class ShownRows {
  // The core's bytes, and the worker's reading of them (table_worker.js's ShownTable).
  constructor(bytes, table) {
    this.bytes = bytes;
    this.separator = table.separator;
    this.starts = table.rowStarts;
    this.decoder = new TextDecoder();
    this.caption = table.caption;
    this.headings = table.headings;
    this.numeric = table.numeric;
    this.notes = table.notes;
    this.count = this.starts.length - 1;
  }

  // The cells of row i, from 0: its record without the kind before it and the line feed after.
  Row(i) {
    return this.decoder.decode(this.bytes.subarray(this.starts[i] + 1, this.starts[i + 1] - 1))
      .split(this.separator);
  }
}
