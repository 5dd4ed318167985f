// The core in WebAssembly, behind the functions the window's handlers call, named as in C++.
export const SearchOutcome = Object.freeze({ Searched: 0, ZeroInput: 1, AboveLimit: 2 });
export const CalcOutcome = Object.freeze({ Computed: 0, Skipped: 1 });
// The patterns of the q, d and p(Riv.) displays, as the core indexes them.
export const Pattern = Object.freeze({ Threshold: 0, Index: 1, Percent: 2 });

function BytesOf(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i);
  }
  return bytes;
}

// A module of one function, f64x2.sqrt of f64x2.splat of 0: valid where the browser has
// WebAssembly's SIMD128, which the core's first build runs its kernels in.
const kSimd128Probe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // the magic number, version 1
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // types: () -> v128
  0x03, 0x02, 0x01, 0x00, // functions: one of that type
  0x0a, 0x12, 0x01, 0x10, 0x00, // code: one body of 16 bytes, no locals
  0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // f64.const 0
  0xfd, 0x14, 0xfd, 0xef, 0x01, 0x0b, // f64x2.splat, f64x2.sqrt, end
]);

// The core's build this browser runs: 'simd128' where it validates, else 'scalar', the same
// sources built without it (the same bits, slower). The tests ask for the scalar build with
// ?core=scalar.
export function CoreBuild() {
  const forced = new URLSearchParams(location.search).get('core') === 'scalar';
  return !forced && WebAssembly.validate(kSimd128Probe) ? 'simd128' : 'scalar';
}

// The module's WebAssembly, from the page itself, where it is kept gzipped: a third of its size.
export async function CoreBinary() {
  const base64 = document.getElementById('core-wasm-' + CoreBuild()).textContent;
  const packed = Uint8Array.fromBase64?.(base64) ?? BytesOf(atob(base64));
  const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(unpacked).arrayBuffer());
}

export async function LoadCore(binary = null) {
  const wasmBinary = binary ?? await CoreBinary();
  // The factory the emscripten script before this one defines.
  // eslint-disable-next-line no-undef
  const module = await KalvestroCore({ wasmBinary });

  // Texts go to the heap, not the small stack: a pasted entry may be long.
  const withText = (text, call) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const address = module._malloc(size);
    if (address === 0) {
      throw new RangeError('KALVESTRO: no memory for a text of ' + size + ' bytes');
    }
    try {
      module.stringToUTF8(text, address, size);
      return call(address);
    } finally {
      module._free(address);
    }
  };
  // Room for count doubles in, count doubles and count outcomes out.
  const withHeap = (count, call) => {
    const addresses = [8, 8, 4].map((size) => module._malloc(Math.max(1, count) * size));
    try {
      if (addresses.includes(0)) {
        throw new RangeError('KALVESTRO: no memory for ' + count + ' points');
      }
      return call(...addresses);
    } finally {
      addresses.forEach((address) => module._free(address));
    }
  };
  const calculation = (outcome) => ({ outcome, value: module._kalvestro_value() });

  return Object.freeze({
    AcceptKey: (keyAscii) => module._kalvestro_accept_key(keyAscii),
    ReadNumber: (text) => withText(text, (address) => module._kalvestro_read_number(address)),
    FormatPattern: (value, pattern, decimalSeparator) =>
      withText(decimalSeparator, (address) =>
        module.UTF8ToString(module._kalvestro_format_pattern(value, pattern, address))),
    SearchThreshold: (pfa) => module._kalvestro_search_threshold(pfa),
    DetectionIndex: (bw, rc, snrDb) =>
      calculation(module._kalvestro_detection_index(bw, rc, snrDb)),
    DetectionPercent: () => calculation(module._kalvestro_detection_percent()),
    StoreD: (d) => module._kalvestro_store_d(d),
    // p(Riv.) at q for every detection index of a Float64Array, as kalvestro-table's sweeps.
    SweepDetectionPercent: (q, d) => withHeap(d.length, (input, values, outcomes) => {
      module.HEAPF64.set(d, input / 8);
      module._kalvestro_sweep_detection_percent(q, input, d.length, values, outcomes);
      return { values: module.HEAPF64.slice(values / 8, values / 8 + d.length),
               outcomes: module.HEAP32.slice(outcomes / 4, outcomes / 4 + d.length) };
    }),
    // kalvestro-table's options and commands, in its words, and the charts' palette.
    ProgramOptions: () => JSON.parse(module.UTF8ToString(module._kalvestro_program_options())),
    // The name of the lanes the kernels run in: for the tests.
    LaneSet: () => module.UTF8ToString(module._kalvestro_lane_set()),
    State: () => ({ q: module._kalvestro_q(), d: module._kalvestro_d(),
                    pRaw: module._kalvestro_p_raw() }),
  });
}
