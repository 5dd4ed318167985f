"""Assembles the page: one HTML file with the style, the window's layout, the pictures, the core
in WebAssembly (as base64) and the scripts inside it, and a Content-Security-Policy that allows exactly these
and no request of any kind."""

import argparse
import base64
import gzip
import hashlib
import json
import pathlib
import re

# import and export lines join the modules into one script, in the order given.
IMPORT = re.compile(r"^import [^;]*;\n", re.MULTILINE)
EXPORT = re.compile(r"^export (?=(async )?function |const |class |let )", re.MULTILINE)


def one_script(paths):
    parts = []
    for path in paths:
        text = path.read_text(encoding="utf-8")
        text = EXPORT.sub("", IMPORT.sub("", text))
        parts.append(f"// {path.name}\n{text}")
    return "\n".join(parts)


def data_block(value):
    # In a script element "</" would end it early.
    return json.dumps(value, ensure_ascii=False).replace("</", "<\\/")


def inline(text, what):
    if re.search(r"</(script|style)", text, re.IGNORECASE):
        raise SystemExit(f"assemble: {what} would end its element early")
    return text


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def png_uri(path):
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode()


def packed(path):
    """Gzipped (no time stamp, so the page is the same bytes wherever it is built); the page
    unpacks it with the browser's DecompressionStream."""
    return base64.b64encode(gzip.compress(path.read_bytes(), compresslevel=9, mtime=0)).decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--core", type=pathlib.Path, required=True)
    parser.add_argument("--wasm", type=pathlib.Path, required=True)
    # The same core built without SIMD128, for the browsers that do not validate it.
    parser.add_argument("--core-scalar", type=pathlib.Path, required=True)
    parser.add_argument("--wasm-scalar", type=pathlib.Path, required=True)
    parser.add_argument("--layout", type=pathlib.Path, required=True)
    parser.add_argument("--pictures", type=pathlib.Path, nargs=2, required=True)
    parser.add_argument("--icon", type=pathlib.Path, required=True)
    parser.add_argument("--worker", type=pathlib.Path, nargs="+", required=True)
    parser.add_argument("--sources", type=pathlib.Path, nargs="+", required=True)
    args = parser.parse_args()

    by_suffix = {suffix: [p for p in args.sources if p.suffix == suffix] for suffix in (".html", ".css", ".js")}
    (template,) = by_suffix[".html"]
    style = inline("\n".join(p.read_text(encoding="utf-8") for p in by_suffix[".css"]), "the style")
    core = inline(args.core.read_text(encoding="utf-8"), "the core")
    if args.core_scalar.read_text(encoding="utf-8") != core:
        raise SystemExit("assemble: the two builds of the core need scripts of their own")
    script = inline(one_script(by_suffix[".js"]), "the script")
    # The tables' worker runs the core's script and its own (its scripts one after the other), from
    # a blob the page makes of them.
    worker = inline("\n".join(part.read_text(encoding="utf-8") for part in args.worker),
                    "the worker")
    layout = json.loads(args.layout.read_text(encoding="utf-8"))
    layout["pictures"] = {"1x": png_uri(args.pictures[0]), "2x": png_uri(args.pictures[1])}

    policy = "; ".join([
        "default-src 'none'",
        f"script-src {digest(core)} {digest(script)} 'wasm-unsafe-eval'",
        f"style-src {digest(style)}",
        "img-src data: blob:",
        "worker-src blob:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = template.read_text(encoding="utf-8")
    # The program's icon in the tab, from the page itself: else a browser asks a server for one.
    icon = "data:image/svg+xml;base64," + base64.b64encode(args.icon.read_bytes()).decode()
    for marker, value in (("@POLICY@", policy), ("@LAYOUT@", data_block(layout)),
                          ("@WASM_SIMD128@", packed(args.wasm)),
                          ("@WASM_SCALAR@", packed(args.wasm_scalar)), ("@ICON@", icon),
                          ("@STYLE@", style), ("@CORE@", core), ("@WORKER@", worker),
                          ("@SCRIPT@", script)):
        if page.count(marker) != 1:
            raise SystemExit(f"assemble: {template.name} must hold {marker} once")
        page = page.replace(marker, value)
    args.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
