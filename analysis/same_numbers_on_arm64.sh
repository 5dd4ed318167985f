#!/usr/bin/env bash
# The core's numbers built for arm64 (Debian's cross compiler, run under qemu-user) against this
# machine's, byte for byte. Usage: same_numbers_on_arm64.sh HOST_PROGRAM WORK_DIR SOURCE_DIR
# SOURCES... (the sources of the host program, compiled again with the project's flags).
set -euo pipefail
host=$1 work=$2 source_dir=$3
shift 3
mkdir -p "$work"
aarch64-linux-gnu-g++ -std=c++20 -O2 -Wall -Wextra -ffp-contract=off -fno-fast-math \
  -I "$source_dir" "$@" -o "$work/fixed_inputs_numbers"
"$host" > "$work/x86-64.txt"
qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/fixed_inputs_numbers" > "$work/arm64.txt"
lines=$(wc -l < "$work/x86-64.txt")
if ! cmp -s "$work/x86-64.txt" "$work/arm64.txt"; then
  echo "arm64 differs from this machine in $(diff "$work/x86-64.txt" "$work/arm64.txt" |
    grep -c '^<') of $lines lines; the first:"
  diff "$work/x86-64.txt" "$work/arm64.txt" | head -n 6
  exit 1
fi
echo "arm64 and this machine agree on all $lines lines"
