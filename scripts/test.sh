#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, fake server; the benchmarks where the
# machine has four cores or more) and runs every test: the whole ctest suite and, beside it, two
# bounded fuzz runs and the cases that run against the program built under AddressSanitizer.
# The case count, those runs' results and the build and test times are printed just before
# ctest's summary, which ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_dir=$PWD/build-fuzz
scripts/install-deps.sh
started=$EPOCHREALTIME
# A build folder this command makes compiles the libraries and the program without optimisation:
# under half the processor time -O1 takes, and the tests took under a tenth longer against them.
# A folder the client's start made (at -O1) is built on as it is.
OPTIMIZE=${OPTIMIZE:--O0} scripts/build.sh
# The benchmarks are only compiled here, to keep them building; on two cores that would cost
# more than the tests' own share of the time.
if [ "$(nproc)" -ge 4 ]; then
  cmake --build "${BUILD_DIR:-build}" --target benchmarks --parallel "$(nproc)"
fi
built=$EPOCHREALTIME

# The fuzz targets build with clang in a folder of its own and then run for a fixed time; a
# crash input is left in build-fuzz/ and becomes a test case. The same folder builds the program
# under AddressSanitizer, and the cases that must end clean under it (asan_cases, tests of
# tests/app that start the program) run against that program once it is built. Both fuzz targets
# build first, on that program's core library (built with the fuzzers' coverage hooks): the request
# text fuzzer runs while the rest of the sanitized program builds, and the second one (replies of
# every kind read through the program's own readers) after the sanitized cases, each with a
# processor to itself beside ctest. All of it goes beside ctest: on two cores the tests that start
# the program wait most of their time, and this work fills it.
asan_cases='DetailUnload.*'
if command -v clang++ >/dev/null; then
  # Twenty seconds of fuzzing where there are cores to spare; on two, ten keep the test command's time.
  fuzz_seconds=${FUZZ_SECONDS:-$([ "$(nproc)" -ge 4 ] && echo 20 || echo 10)}
  mkdir -p build-fuzz
  rm -f build-fuzz/fuzz.status build-fuzz/fuzz.built build-fuzz/asan.status build-fuzz/replies.status
  # The reply fuzzer's share is a number of replies (what five seconds gave it alone on two cores),
  # not a time: it runs while ctest does, and in a time it would read fewer the busier the cores.
  # It reads them all however long a loaded machine makes that (REPLY_FUZZ_SECONDS bounds it by
  # hand; a run cut short of its replies fails the command).
  reply_runs=${REPLY_FUZZ_RUNS:-1600}
  reply_seconds=${REPLY_FUZZ_SECONDS:-0}
  fuzzing=1
  test_app=$PWD/${BUILD_DIR:-build}/tests/test_app
  # The request fuzzer runs while the sanitized program builds: the two take turns on the cores
  # ctest leaves idle, and neither waits for the other.
  ( status=0
    { [ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O0
      cmake --build build-fuzz --target fuzz_request_text fuzz_reply_readers; } > build-fuzz/build.log 2>&1 || status=$?
    if [ "$status" = 0 ]; then
      ( asan=0
        cmake --build build-fuzz --target kvorder > build-fuzz/asan-build.log 2>&1 || asan=build
        echo "$EPOCHREALTIME" > build-fuzz/fuzz.built
        [ "$asan" != 0 ] || KV_TEST_PROGRAM=$fuzz_dir/kvorder ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
          "$test_app" --gtest_filter="$asan_cases" > build-fuzz/asan.log 2>&1 || asan=$?
        echo "$asan" > build-fuzz/asan.status
        replies=0
        KVORDER_HOME=$fuzz_dir build-fuzz/tests/fuzz/fuzz_reply_readers -runs="$reply_runs" -max_total_time="$reply_seconds" \
          -artifact_prefix=build-fuzz/replies- > build-fuzz/replies.log 2>&1 || replies=$?
        [ "$replies" != 0 ] || grep -qE "^Done $reply_runs runs" build-fuzz/replies.log || replies=short
        echo "$replies" > build-fuzz/replies.status ) &
      KVORDER_HOME=$fuzz_dir build-fuzz/tests/fuzz/fuzz_request_text -max_total_time="$fuzz_seconds" -artifact_prefix=build-fuzz/ \
        > build-fuzz/fuzz.log 2>&1 || status=$?
      wait
    else
      status=build
      echo build > build-fuzz/asan.status
      echo build > build-fuzz/replies.status
    fi
    echo "$status" > build-fuzz/fuzz.status ) &
fi

secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f s", b - a }'; }

# Each ctest test is one process that runs many test cases (a shard of a test program, or a
# database suite with its server) and leaves a report; the reports tell how many cases ran.
suite_cases() {
  python3 - "$@" <<'PY'
import json, sys
reports = cases = failed = 0
for path in sys.argv[1:]:
    try:
        report = json.load(open(path))
    except (OSError, ValueError):
        continue
    reports += 1
    cases += report.get("tests", 0)
    failed += report.get("failures", 0)
if reports:
    print(f"Test cases: {cases} in {reports} processes ({failed} failed)")
PY
}

# Copies ctest's output and puts the case count, the fuzz run's result and the times before its
# summary, so the summary stays the last lines.
times_before_summary() {
  local line printed=""
  while IFS= read -r line; do
    if [ -z "$printed" ] && [[ $line =~ ^[0-9]+%\ tests\ passed.*out\ of\ ([0-9]+) ]]; then
      report_times
      printed=1
    fi
    printf '%s\n' "$line"
  done
  [ -n "$printed" ] || report_times
}
report_times() {
  local done_at=$EPOCHREALTIME cases fuzzed=""
  cases=$(suite_cases tests/suites/*.json)
  [ -z "$cases" ] || echo "$cases"
  if [ -n "${fuzzing:-}" ]; then
    while [ ! -f "$fuzz_dir"/fuzz.status ]; do sleep 0.2; done
    fuzzed=$EPOCHREALTIME
    case "$(cat "$fuzz_dir"/fuzz.status)" in
      0) echo "Fuzz run: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir"/fuzz.log || echo 'finished') (the sanitized program built beside it in $(secs "$built" "$(cat "$fuzz_dir"/fuzz.built 2>/dev/null || echo "$built")"))" ;;
      build) tail -40 "$fuzz_dir"/build.log; echo "The fuzz targets did not build." ;;
      *) tail -40 "$fuzz_dir"/fuzz.log; echo "The fuzz run found a crash; its input is in build-fuzz/." ;;
    esac
    case "$(cat "$fuzz_dir"/replies.status)" in
      0) echo "Reply fuzz run: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir"/replies.log || echo 'finished')" ;;
      build) ;;
      short) echo "Reply fuzz run: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir"/replies.log || echo 'no runs'), short of its $reply_runs replies (REPLY_FUZZ_SECONDS=$reply_seconds)." ;;
      *) tail -40 "$fuzz_dir"/replies.log; echo "The reply fuzz run found a reply its readers misread; its input is in build-fuzz/." ;;
    esac
    case "$(cat "$fuzz_dir"/asan.status)" in
      0) echo "AddressSanitizer run: $(grep -E '^\[  PASSED  \]' "$fuzz_dir"/asan.log | sed 's/^\[  PASSED  \] //; s/\.$//') passed against the sanitized program ($asan_cases)" ;;
      build) [ ! -f "$fuzz_dir"/asan-build.log ] || { tail -40 "$fuzz_dir"/asan-build.log; echo "The sanitized program did not build."; } ;;
      *) tail -60 "$fuzz_dir"/asan.log; echo "A case failed against the program built under AddressSanitizer ($asan_cases): build-fuzz/asan.log." ;;
    esac
  fi
  echo "Build time: $(secs "$started" "$built")"
  echo "Test time: $(secs "$built" "${fuzzed:-$done_at}") (ctest $(secs "$built" "$done_at"), the fuzz target's build and run beside it)"
  echo
}

export QT_QPA_PLATFORM=offscreen
cd "${BUILD_DIR:-build}"
rm -f tests/suites/*.json
# Most of a test's time is spent waiting (for the fake server, a pty, a timer), so more tests
# run at once than there are cores.
jobs=$(( $(nproc) * 2 ))
[ "$jobs" -ge 8 ] || jobs=8
# The fuzz folder's work beside it is one chain (the sanitized program, then its cases) that ends
# the test command when it gets no more than its share of two cores; ctest, whose tests wait for
# each other's processors less, yields to it, and the fuzzers get their time's worth of runs.
nice -n 5 ctest --output-on-failure --parallel "$jobs" --timeout 300 | times_before_summary
if [ -n "${fuzzing:-}" ] && { [ "$(cat "$fuzz_dir/fuzz.status")" != 0 ] || [ "$(cat "$fuzz_dir/asan.status")" != 0 ] ||
                               [ "$(cat "$fuzz_dir/replies.status")" != 0 ]; }; then
  exit 1
fi
