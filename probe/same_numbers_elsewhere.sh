#!/usr/bin/env bash
# The probe built for another machine (Debian's cross compiler, this project's CMake) and run under
# qemu-user, or wine for Windows, against this machine's, byte for byte. Usage:
# same_numbers_elsewhere.sh HOST_PROBE WORK_DIR SOURCE_DIR TRIPLET [WERROR]
set -euo pipefail
host=$1 work=$2 source_dir=$3 machine=$4 werror=${5:-OFF}

case $machine in
  *-mingw32) compiler=$machine-g++-posix run=(wine) ;;
  i686-*) compiler=$machine-g++ run=(qemu-i386 -L "/usr/$machine") ;;
  arm-*) compiler=$machine-g++ run=(qemu-arm -L "/usr/$machine") ;;
  powerpc64le-*) compiler=$machine-g++ run=(qemu-ppc64le -L "/usr/$machine") ;;
  *) compiler=$machine-g++ run=("qemu-${machine%%-*}" -L "/usr/$machine") ;;
esac
for tool in "$compiler" "${run[0]}"; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: no $tool here (scripts/install-deps installs it)"
    exit 77
  fi
done

mkdir -p "$work"
# Only the core, the number text and the probe; the build folder stays for the next run.
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/cross.cmake" \
  -DKALVESTRO_TARGET="$machine" -DKALVESTRO_CORE_ONLY=ON -DBUILD_TESTING=OFF \
  -DKALVESTRO_WERROR="$werror" -DCMAKE_BUILD_TYPE=Release > "$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target kalvestro-probe -j 2 > "$work/build.log" ||
  { tail -n 40 "$work/build.log"; exit 1; }

probe=$work/build/probe/kalvestro-probe
if [[ $machine == *-mingw32 ]]; then
  probe=$probe.exe
  # A prefix of this run's own, quiet; wine writes Windows line ends.
  export WINEPREFIX=$work/wine WINEDEBUG=-all
fi
"$host" > "$work/here.txt"
"${run[@]}" "$probe" | tr -d '\r' > "$work/there.txt"
# wine's server would stay a while after the program.
[[ $machine != *-mingw32 ]] || wineserver -w
lines=$(wc -l < "$work/here.txt")
if ! cmp -s "$work/here.txt" "$work/there.txt"; then
  echo "$machine differs from this machine in $(diff "$work/here.txt" "$work/there.txt" |
    grep -c '^<') of $lines lines; the first:"
  diff "$work/here.txt" "$work/there.txt" | head -n 6
  exit 1
fi
echo "$machine and this machine agree on all $lines lines"
if [[ $machine == i686-* ]]; then
  # Its SSE2 arithmetic: a processor without it is told so at start, before any number.
  if refusal=$("${run[@]::1}" -cpu pentium3 "${run[@]:1}" "$probe" 2>&1 | head -c 1000) ||
    [[ $refusal != "KALVESTRO needs a processor with SSE2"* ]]; then
    echo "on a Pentium III the probe did not refuse to start: $refusal"
    exit 1
  fi
  echo "and on a processor without SSE2 it refuses to start"
fi
