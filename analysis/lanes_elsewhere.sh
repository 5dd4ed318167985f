#!/usr/bin/env bash
# The lane sets' tests (each set against the scalar path, bit for bit) built for another machine by
# Debian's cross compiler, with GoogleTest from its sources and this project's CMake, and run under
# qemu-user: arm64's NEON lanes, which this machine cannot run itself. The machine wasm32-emscripten
# is WebAssembly with SIMD128, the page's build, by Debian's emscripten, run under node. Usage:
# lanes_elsewhere.sh WORK_DIR SOURCE_DIR TRIPLET [WERROR]
set -euo pipefail
work=$1 source_dir=$2 machine=$3 werror=${4:-OFF}
googletest=/usr/src/googletest

if [[ $machine == wasm32-emscripten ]]; then
  tools=(emcmake node)
  configure=(emcmake cmake)
  # GoogleTest without threads, which emscripten builds only for a page that may share its memory;
  # the million points' arrays need more memory than a module starts with.
  cross=(-G Ninja -DCMAKE_BUILD_TYPE=Release -Dgtest_disable_pthreads=ON
    -DCMAKE_EXE_LINKER_FLAGS=-sALLOW_MEMORY_GROWTH=1)
  # Its fetch, which this emscripten's loader would take for the browser's, refuses a file name.
  run=(node --no-experimental-fetch)
  test_program=$work/build/analysis/analysis_test.js
else
  tools=("$machine-g++" "qemu-${machine%%-*}")
  configure=(cmake)
  cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/cross.cmake" -DKALVESTRO_TARGET="$machine"
    -DCMAKE_BUILD_TYPE=Release)
  run=("qemu-${machine%%-*}" -L "/usr/$machine")
  test_program=$work/build/analysis/analysis_test
fi

for tool in "${tools[@]}"; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: no $tool here (scripts/install-deps installs it)"
    exit 77
  fi
done
if [[ ! -f $googletest/CMakeLists.txt ]]; then
  echo "skipped: no GoogleTest sources in $googletest (libgtest-dev)"
  exit 77
fi

mkdir -p "$work"
# The build folders stay for the next run.
"${configure[@]}" -S "$googletest" -B "$work/googletest" "${cross[@]}" -DBUILD_GMOCK=OFF \
  -DINSTALL_GTEST=OFF > "$work/googletest-configure.log" ||
  { cat "$work/googletest-configure.log"; exit 1; }
cmake --build "$work/googletest" -j 2 > "$work/googletest-build.log" ||
  { tail -n 40 "$work/googletest-build.log"; exit 1; }
# Only the core and its tests; MPFR, which only the core's rounding tests link, is not built for
# the other machine, nor asked for. The tests are listed, once linked, under qemu (node) too.
emulator=$(IFS=';' && echo "${run[*]}")
"${configure[@]}" -S "$source_dir" -B "$work/build" "${cross[@]}" -DKALVESTRO_CORE_ONLY=ON \
  -DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DKALVESTRO_WERROR="$werror" -DGTEST_INCLUDE_DIR="$googletest/googletest/include" \
  -DGTEST_LIBRARY="$work/googletest/lib/libgtest.a" \
  -DGTEST_MAIN_LIBRARY="$work/googletest/lib/libgtest_main.a" \
  -DMPFR_INCLUDE_DIR=unused -DMPFR_LIBRARY=unused -DGMP_LIBRARY=unused > "$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target analysis_test -j 2 > "$work/build.log" ||
  { tail -n 40 "$work/build.log"; exit 1; }

"${run[@]}" "$test_program" --gtest_filter='EveryLaneSet/*:LaneSets.*' --gtest_brief=1
