// A markdown table as kalvestro-table prints it, kept as the worker's bytes with where each line
// starts: a row's cells are read when it is shown, and no row holds a string of its own meanwhile.
// Any lines before the table (one point's) are its caption, any after it (one point's note) its
// notes: neither is a row.
const kBar = '|'.charCodeAt(0);

export class MarkdownRows {
  constructor(bytes, lineStarts) {
    this.bytes = bytes;
    this.starts = lineStarts;
    this.decoder = new TextDecoder();
    const lines = lineStarts.length - 1;
    let heading = 0;
    while (heading < lines && bytes[lineStarts[heading]] !== kBar) {
      ++heading;
    }
    let end = heading;
    while (end < lines && bytes[lineStarts[end]] === kBar) {
      ++end;
    }
    this.heading = heading;
    this.caption = this.Text(0, heading).trim();
    this.notes = end < lines ? this.Text(end, lines).trim() : '';
    this.count = Math.max(0, end - heading - 2);
    this.headings = heading < lines ? this.Cells(heading) : [];
    this.numeric = heading + 1 < lines ? this.Cells(heading + 1).map((a) => a.endsWith(':')) : [];
  }

  // Lines from up to to, without the last newline.
  Text(from, to) {
    const start = this.starts[from];
    return this.decoder.decode(this.bytes.subarray(start, Math.max(start, this.starts[to] - 1)));
  }

  Cells(line) {
    return this.Text(line, line + 1).split('|').slice(1, -1).map((cell) => cell.trim());
  }

  // The cells of row i, from 0.
  Row(i) {
    return this.Cells(this.heading + 2 + i);
  }
}
