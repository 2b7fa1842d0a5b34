#!/usr/bin/env bash
# Installs what is missing, builds and starts the client. Without a configured server
# it starts the local fake vendor server with a sample store and points the client at it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export KVORDER_HOME=${KVORDER_HOME:-$PWD/run-home}
mkdir -p "$KVORDER_HOME"
if [ -z "${KVORDER_SERVER_URL:-}" ] && [ -x "$BUILD_DIR/tests/kvfakeserver" ]; then
  port=${KVORDER_FAKE_PORT:-18080}
  "$BUILD_DIR/tests/kvfakeserver" --port "$port" --sample &
  fake_pid=$!
  trap 'kill $fake_pid 2>/dev/null || true' EXIT
  export KVORDER_SERVER_URL="http://127.0.0.1:$port"
  echo "Fake server on $KVORDER_SERVER_URL (sample store: id sample, password sample)"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the client under Xvfb."
  xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/kvorder" "$@"
  exit $?
fi
"$BUILD_DIR/kvorder" "$@"
