#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, fake server, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)

# A short bounded run of the fuzz targets in a clang build of their own; a crash input is
# left in build-fuzz/ and becomes a test case.
if command -v clang++ >/dev/null; then
  [ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-fuzz --target fuzz_request_text
  build-fuzz/tests/fuzz/fuzz_request_text -max_total_time="${FUZZ_SECONDS:-20}" -artifact_prefix=build-fuzz/
fi
