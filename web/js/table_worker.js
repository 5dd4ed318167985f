// The tables' and charts' work, in a worker of its own so that a long table never holds up the
// page: kalvestro-table's commands on the core, the rows written reported as they come.
// This script follows the core's own and chart_measures.js in the worker, so that KalvestroCore
// and the chart's measures are defined.
'use strict';

// The most often the page hears of the rows written.
const kProgressEveryMs = 100;
const kPageBytes = 65536;
// What the core's WebAssembly asks for at the least (emscripten's INITIAL_MEMORY).
const kCoreInitialBytes = 16 * 1024 * 1024;
const kDone = 0;
const kFailed = 1;
const kNewline = 10;

let asking = 0;
let expected = 0;
let lastProgress = 0;
// kalvestro-table's words for memory running out, from the core, for the worker's own failures.
let outOfMemory = null;

function Progress(rows) {
  const now = Date.now();
  if (now - lastProgress >= kProgressEveryMs) {
    lastProgress = now;
    self.postMessage({ id: asking, rows, of: expected });
  }
}

// The options [name, value] as the core unpacks them (web/packed_options.h): each text's UTF-8
// after its length, so that every character typed reaches the core, a NUL as any other.
function Packed(options) {
  const encoder = new TextEncoder();
  const texts = options.flat().map((text) => encoder.encode(text));
  const packed = new Uint8Array(texts.reduce((size, text) => size + 4 + text.length, 0));
  const view = new DataView(packed.buffer);
  let at = 0;
  for (const text of texts) {
    view.setUint32(at, text.length, true);
    packed.set(text, at + 4);
    at += 4 + text.length;
  }
  return packed;
}

// Calls with the address of each of the byte arrays in the core's memory, then frees them.
function WithBytes(module, arrays, call) {
  const addresses = arrays.map((bytes) => {
    const address = module._malloc(Math.max(1, bytes.length));
    if (address === 0) {
      throw new RangeError('no memory for the question');
    }
    module.HEAPU8.set(bytes, address);
    return address;
  });
  try {
    return call(...addresses);
  } finally {
    addresses.forEach((address) => module._free(address));
  }
}

// The marks of the core's shown tables (formats/table_stream.h), as the core says them.
let marks = null;

function Marks(text) {
  const [caption, headings, alignments, row, note, separator, words] =
    [...text].map((mark) => mark.charCodeAt(0));
  return { caption, headings, alignments, row, note, separator: String.fromCharCode(separator),
           words };
}

// Calls visit(kind, from, to) for each record of bytes: its kind, and where its text starts and
// ends (before its line feed).
function EachRecord(bytes, visit) {
  for (let at = 0; at < bytes.length;) {
    const end = bytes.indexOf(kNewline, at);
    const to = end < 0 ? bytes.length : end;
    visit(bytes[at], at + 1, to);
    at = to + 1;
  }
}

// The shown table's records as the page takes them: the caption, headings, alignments and notes
// as they are, and where each row starts (and one past the last row's line feed), 4 bytes a row:
// the page reads a row from the bytes when it shows it.
function ShownTable(bytes) {
  const decoder = new TextDecoder();
  const text = (from, to) => decoder.decode(bytes.subarray(from, to));
  let rows = 0;
  EachRecord(bytes, (kind) => { rows += kind === marks.row ? 1 : 0; });
  const table = { caption: '', headings: [], numeric: [], notes: [], separator: marks.separator,
                  rowStarts: new Uint32Array(rows + 1) };
  let row = 0;
  EachRecord(bytes, (kind, from, to) => {
    if (kind === marks.row) {
      table.rowStarts[row++] = from - 1;
      table.rowStarts[row] = to + 1;
    } else if (kind === marks.caption) {
      table.caption = text(from, to);
    } else if (kind === marks.headings) {
      table.headings = text(from, to).split(marks.separator);
    } else if (kind === marks.alignments) {
      table.numeric = [...bytes.subarray(from, to)].map((mark) => mark !== marks.words);
    } else if (kind === marks.note) {
      table.notes.push(text(from, to));
    }
  });
  table.notes = table.notes.join('\n');
  return table;
}

// A question: { id, kind: 'table', 'shown' or 'picture', command, options: [name, value] pairs,
// font: the family a picture is drawn in }. The answer: { id, status, bytes }, the output or the
// refusal as UTF-8, with shown: the table's fields (ShownTable) when a shown table was asked, and
// a refusal's fields: the options it blames, the one to mend first first.
function Answer(module, question) {
  asking = question.id;
  chartMeasures.family = question.font ?? '';
  expected = 0;
  lastProgress = Date.now();
  const command = new TextEncoder().encode(question.command + '\0');
  const options = Packed(question.options);
  const ask = { table: module._kalvestro_table, shown: module._kalvestro_shown_table,
                picture: (commandAt, ...packed) => module._kalvestro_roc_picture(...packed) };
  const status = WithBytes(module, [command, options], (commandAt, optionsAt) =>
    ask[question.kind](commandAt, optionsAt, options.length));
  const start = module._kalvestro_result();
  const bytes = module.HEAPU8.slice(start, start + module._kalvestro_result_size());
  module._kalvestro_release_result();
  const fields = module.UTF8ToString(module._kalvestro_refusal_fields());
  const answer = { id: question.id, status, bytes: bytes.buffer,
                   fields: fields === '' ? [] : fields.split('\n') };
  const transfer = [bytes.buffer];
  if (question.kind === 'shown' && status === kDone) {
    answer.shown = ShownTable(bytes);
    transfer.push(answer.shown.rowStarts.buffer);
  }
  self.postMessage(answer, transfer);
}

// A question the core could not answer: memory running out in the worker's own arrays is said
// in the program's words; anything else (the core stopped) as it came.
function Failure(id, error) {
  if (error instanceof RangeError && outOfMemory !== null) {
    self.postMessage({ id, status: kFailed, bytes: new TextEncoder().encode(outOfMemory).buffer });
  } else {
    self.postMessage({ id, status: kFailed, error: String(error) });
  }
}

// The core's memory, grown as it needs up to the page's maximum: past it the core runs out of
// memory as it would on a machine with no more.
async function Load(wasm, memoryMaximum) {
  const wasmMemory = new WebAssembly.Memory({
    initial: kCoreInitialBytes / kPageBytes,
    maximum: Math.floor(memoryMaximum / kPageBytes),
  });
  // eslint-disable-next-line no-undef
  const module = await KalvestroCore({ wasmBinary: wasm, wasmMemory, onRows: Progress,
                                       onRowsExpected: (rows) => { expected = rows; },
                                       measureFont: MeasureChartFont,
                                       measureText: MeasureChartText });
  outOfMemory = module.UTF8ToString(module._kalvestro_out_of_memory());
  marks = Marks(module.UTF8ToString(module._kalvestro_cell_marks()));
  return module;
}

// Questions that come before the WebAssembly wait for it.
let loaded;
const core = new Promise((resolve) => { loaded = resolve; });

self.onmessage = (event) => {
  const message = event.data;
  if (message.wasm) {
    loaded(Load(message.wasm, message.memoryMaximum));
    return;
  }
  core.then((module) => Answer(module, message)).catch((error) => Failure(message.id, error));
};
