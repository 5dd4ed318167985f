// The page's side of the tables' worker: questions sent, answers and progress heard back. The
// worker is made when first needed, from the page's own scripts (a blob, no request), and made
// anew when a question is dropped for a newer one (a call of the core cannot be interrupted) and
// after a failure: a WebAssembly memory never shrinks, so only a new worker gives back what a
// table that ran out of memory took, and its core's heap is then in no state to trust.
export const TableStatus = Object.freeze({ Done: 0, Failed: 1, Refused: 2 });
// The most memory the worker's core may grow to: all that the core, a 32-bit WebAssembly, can
// address. Past it a table fails as out of memory, as it does where the machine has no more.
export const kCoreMemoryMaximum = 2 * 1024 ** 3;

export class TableClient {
  constructor(coreBinary) {
    this.coreBinary = coreBinary;
    // A new maximum holds from the next question on, in a worker made with it.
    this.memoryMaximum = kCoreMemoryMaximum;
    this.workerMaximum = null;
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
    this.workerMaximum = this.memoryMaximum;
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => this.Heard(event.data);
    // A worker that fails outside any question (it could not start, say) fails them all.
    worker.onerror = (event) => {
      event.preventDefault();
      if (worker === this.worker) {
        this.Drop({ status: TableStatus.Failed, bytes: new TextEncoder().encode(event.message) });
      }
    };
    // The questions posted meanwhile wait in the worker's queue behind its WebAssembly.
    const wasm = await this.coreBinary();
    worker.postMessage({ wasm, memoryMaximum: this.workerMaximum }, [wasm.buffer]);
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
    const bytes = message.error !== undefined ? new TextEncoder().encode(message.error)
                                              : new Uint8Array(message.bytes);
    const shown = message.shown && { ...message.shown,
                                     rowStarts: new Uint32Array(message.shown.rowStarts) };
    waiting.resolve({ status: message.status, bytes, shown, fields: message.fields ?? [] });
    if (message.status === TableStatus.Failed) {
      this.Renew();
    }
  }

  // { kind: 'table' (options hold the format), 'shown' (the table as the page shows it) or
  // 'picture', command, options as [name, value] pairs }.
  Ask(question, onRows = () => {}) {
    if (this.workerMaximum !== this.memoryMaximum) {
      this.Drop();
    }
    if (this.worker === null) {
      this.Start();
    }
    const id = this.next++;
    return new Promise((resolve) => {
      this.waiting.set(id, { resolve, onRows, question });
      this.worker.postMessage({ id, ...question });
    });
  }

  // A new worker, asked every question that was waiting for the old one.
  Renew() {
    this.worker.terminate();
    this.worker = null;
    if (this.waiting.size > 0) {
      this.Start();
      for (const [id, { question }] of this.waiting) {
        this.worker.postMessage({ id, ...question });
      }
    }
  }

  // Ends the worker; every question not answered yet is answered so (cancelled: status null).
  Drop(answer = { status: null, bytes: new Uint8Array() }) {
    if (this.worker === null) {
      return;
    }
    this.worker.terminate();
    this.worker = null;
    for (const waiting of this.waiting.values()) {
      waiting.resolve(answer);
    }
    this.waiting.clear();
  }

  // Drops every question not answered yet.
  Cancel() {
    if (this.waiting.size > 0) {
      this.Drop();
    }
  }

  // How many questions wait for their answer.
  Pending() {
    return this.waiting.size;
  }
}
