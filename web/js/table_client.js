// The page's side of the tables' worker: questions sent, answers and progress heard back. The
// worker is made when first needed, from the page's own scripts (a blob, no request), and made
// anew when a question is dropped for a newer one: a call of the core cannot be interrupted.
export const TableStatus = Object.freeze({ Done: 0, Failed: 1, Refused: 2 });

export class TableClient {
  constructor(coreBinary) {
    this.coreBinary = coreBinary;
    this.worker = null;
    this.next = 1;
    this.waiting = new Map();
  }

  async Start() {
    const source = document.getElementById('core-script').textContent + '\n' +
                   document.getElementById('table-worker').textContent;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const worker = new Worker(url);
    this.worker = worker;
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => this.Heard(event.data);
    // The questions posted meanwhile wait in the worker's queue behind its WebAssembly.
    const wasm = await this.coreBinary();
    worker.postMessage({ wasm }, [wasm.buffer]);
  }

  Heard(message) {
    const waiting = this.waiting.get(message.id);
    if (waiting === undefined) {
      return;
    }
    if (message.rows !== undefined) {
      waiting.onRows(message.rows, message.of);
      return;
    }
    this.waiting.delete(message.id);
    if (message.error !== undefined) {
      waiting.reject(new Error(message.error));
      return;
    }
    waiting.resolve({ status: message.status, bytes: new Uint8Array(message.bytes) });
  }

  // kind 'table' (options hold the format) or 'picture'; options as lines "name=value".
  Ask(kind, command, options, onRows = () => {}) {
    if (this.worker === null) {
      this.Start();
    }
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, onRows });
      this.worker.postMessage({ id, kind, command, options });
    });
  }

  // Drops every question not answered yet: each is answered as cancelled.
  Cancel() {
    if (this.worker === null || this.waiting.size === 0) {
      return;
    }
    this.worker.terminate();
    this.worker = null;
    for (const waiting of this.waiting.values()) {
      waiting.resolve({ status: null, bytes: new Uint8Array() });
    }
    this.waiting.clear();
  }
}
