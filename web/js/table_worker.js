// The tables' and charts' work, in a worker of its own so that a long table never holds up the
// page: kalvestro-table's commands on the core, the rows written reported as they come.
// This script follows the core's own in the worker, so that KalvestroCore is defined.
'use strict';

// The most often the page hears of the rows written.
const kProgressEveryMs = 100;

let asking = 0;
let expected = 0;
let lastProgress = 0;
let core = null;

function Progress(rows) {
  const now = Date.now();
  if (now - lastProgress >= kProgressEveryMs) {
    lastProgress = now;
    self.postMessage({ id: asking, rows, of: expected });
  }
}

function WithTexts(module, texts, call) {
  const addresses = texts.map((text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const address = module._malloc(size);
    module.stringToUTF8(text, address, size);
    return address;
  });
  try {
    return call(...addresses);
  } finally {
    addresses.forEach((address) => module._free(address));
  }
}

// A question: { id, kind: 'table' or 'picture', command, options }. The answer: { id, status,
// bytes }, the output or the refusal as UTF-8.
function Answer(module, question) {
  asking = question.id;
  expected = 0;
  lastProgress = Date.now();
  const status = WithTexts(module, [question.command, question.options], (command, options) =>
    question.kind === 'table' ? module._kalvestro_table(command, options)
                              : module._kalvestro_roc_picture(options));
  const start = module._kalvestro_result();
  const bytes = module.HEAPU8.slice(start, start + module._kalvestro_result_size());
  module._kalvestro_release_result();
  self.postMessage({ id: question.id, status, bytes: bytes.buffer }, [bytes.buffer]);
}

// Questions that come before the WebAssembly wait for it.
let loaded;
core = new Promise((resolve) => { loaded = resolve; });

self.onmessage = (event) => {
  const message = event.data;
  if (message.wasm) {
    // eslint-disable-next-line no-undef
    loaded(KalvestroCore({ wasmBinary: message.wasm, onRows: Progress,
                           onRowsExpected: (rows) => { expected = rows; } }));
    return;
  }
  core.then((module) => Answer(module, message)).catch((error) => {
    self.postMessage({ id: message.id, status: 1, error: String(error) });
  });
};
