#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR). By default optimised without debug
# information (it costs about 40 % of the compile time); BUILD_TYPE=RelWithDebInfo or Debug
# for a build to debug in. BUILD_TARGETS="a b" builds only those targets (and what they need);
# OPTIMIZE sets the optimisation of a new build folder (default -O1: code generation is most of
# the compile time, and the program's time goes to Qt, the network and the disk, so -O2 buys
# nothing that staff would notice and costs about a third more to compile).
# A new folder is compiled with clang where it is at hand (CXX names another compiler): at -O1 it
# compiled the libraries in two thirds of gcc's processor time, and the fuzz targets and the
# sanitized program, which need clang, are then built by the compiler everything else is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  compiler=()
  if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
    compiler=(-DCMAKE_CXX_COMPILER=clang++)
  fi
  cmake -S . -B "$BUILD_DIR" -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
    -DCMAKE_CXX_FLAGS_RELEASE="${OPTIMIZE:--O1}" "$@"
fi
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
