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

// Where each line starts, and one past the end of the last: the page shows any row from the
// bytes themselves, without a string for every row.
function LineStarts(bytes) {
  let lines = 0;
  for (let i = 0; i < bytes.length; ++i) {
    lines += bytes[i] === kNewline ? 1 : 0;
  }
  const unended = bytes.length > 0 && bytes[bytes.length - 1] !== kNewline;
  const starts = new Uint32Array(lines + (unended ? 2 : 1));
  let line = 1;
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === kNewline) {
      starts[line++] = i + 1;
    }
  }
  if (unended) {
    starts[line] = bytes.length + 1;
  }
  return starts;
}

// A question: { id, kind: 'table' or 'picture', command, options: [name, value] pairs, lines,
// font: the family a picture is drawn in }. The answer: { id, status, bytes }, the output or the
// refusal as UTF-8, with lineStarts when lines was asked, and a refusal's fields: the options it
// blames, the one to mend first first.
function Answer(module, question) {
  asking = question.id;
  chartMeasures.family = question.font ?? '';
  expected = 0;
  lastProgress = Date.now();
  const command = new TextEncoder().encode(question.command + '\0');
  const options = Packed(question.options);
  const status = WithBytes(module, [command, options], (commandAt, optionsAt) =>
    question.kind === 'table' ? module._kalvestro_table(commandAt, optionsAt, options.length)
                              : module._kalvestro_roc_picture(optionsAt, options.length));
  const start = module._kalvestro_result();
  const bytes = module.HEAPU8.slice(start, start + module._kalvestro_result_size());
  module._kalvestro_release_result();
  const fields = module.UTF8ToString(module._kalvestro_refusal_fields());
  const answer = { id: question.id, status, bytes: bytes.buffer,
                   fields: fields === '' ? [] : fields.split('\n') };
  const transfer = [bytes.buffer];
  if (question.lines && status !== kFailed) {
    answer.lineStarts = LineStarts(bytes).buffer;
    transfer.push(answer.lineStarts);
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
