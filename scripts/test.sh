#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, fake server, benchmarks) and runs every
# test: a short bounded fuzz run first, then the whole ctest suite, whose summary ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# The fuzz targets build with clang in a folder of their own; a crash input is left in
# build-fuzz/ and becomes a test case.
if command -v clang++ >/dev/null; then
  [ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-fuzz --target fuzz_request_text
  if ! build-fuzz/tests/fuzz/fuzz_request_text -max_total_time="${FUZZ_SECONDS:-20}" -artifact_prefix=build-fuzz/ \
      > build-fuzz/fuzz.log 2>&1; then
    tail -40 build-fuzz/fuzz.log
    echo "The fuzz run found a crash; its input is in build-fuzz/."
    exit 1
  fi
  echo "Fuzz run: $(grep -E '^Done [0-9]+ runs' build-fuzz/fuzz.log || echo 'finished')"
fi

export QT_QPA_PLATFORM=offscreen
cd "${BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
