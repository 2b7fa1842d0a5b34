#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR). By default optimised without debug
# information (it costs about 40 % of the compile time); BUILD_TYPE=RelWithDebInfo or Debug
# for a build to debug in. BUILD_TARGETS="a b" builds only those targets (and what they need);
# OPTIMIZE sets the optimisation of a new build folder (default -O1: code generation is most of
# the compile time, and the program's time goes to Qt, the network and the disk, so -O2 buys
# nothing that staff would notice and costs about a third more to compile).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DCMAKE_CXX_FLAGS_RELEASE="${OPTIMIZE:--O1}" "$@"
fi
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
