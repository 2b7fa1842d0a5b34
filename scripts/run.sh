#!/usr/bin/env bash
# Installs what is missing, builds the client and the fake vendor server (not the tests: the
# first start waits for nothing else) and starts the client. Without a configured server it
# starts the fake server with its live sample store, points the client at it, gives the
# program folder the sample's printers and prints the sample's slips to the print log
# ("-fileprint") instead of serial printers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Into the same folder as the test command, which then builds only what is left.
export BUILD_DIR=${BUILD_DIR:-build}
BUILD_TARGETS="kvorder kvfakeserver" scripts/build.sh
export KVORDER_HOME=${KVORDER_HOME:-$PWD/run-home}
client_args=("$@")
if [ -z "${KVORDER_SERVER_URL:-}" ]; then
  port=${KVORDER_FAKE_PORT:-18080}
  # The server writes its address once it listens (kept here, not shown), or ends saying why
  # it cannot; the client starts only against a server that listens.
  listening=$(mktemp)
  "$BUILD_DIR/tests/kvfakeserver" --port "$port" --sample --sample-printers "$KVORDER_HOME" > "$listening" &
  fake_pid=$!
  trap 'kill $fake_pid 2>/dev/null || true; rm -f "$listening"' EXIT
  until [ -s "$listening" ]; do
    if ! kill -0 "$fake_pid" 2>/dev/null; then
      [ -s "$listening" ] && break
      status=0
      wait "$fake_pid" || status=$?
      echo "The fake server did not start (exit status $status; its reason is above), so the client is not started." >&2
      [ -n "${KVORDER_FAKE_PORT:-}" ] || echo "Where port $port is taken, KVORDER_FAKE_PORT names another: KVORDER_FAKE_PORT=18081 bash scripts/run.sh" >&2
      exit 1
    fi
    sleep 0.1
  done
  export KVORDER_SERVER_URL
  KVORDER_SERVER_URL=$(head -n 1 "$listening")
  # Only now, with a server that listens, is the program folder made (its fake server wrote the
  # sample's printers into it already): a start that stops before leaves no folder behind.
  echo "Fake server on $KVORDER_SERVER_URL (sample store: id sample, password sample)"
  # The sample store's printers have no serial port here: its slips go to the print log only.
  client_args=(-fileprint "${client_args[@]}")
  echo "Sample slips are written to $KVORDER_HOME/<yyMMdd>_PRN.log (no serial printer is used)."
fi
mkdir -p "$KVORDER_HOME"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting the client under Xvfb."
  if [ -n "${fake_pid:-}" ]; then
    # Nobody can fill the login window on a screen nobody sees: against the sample store the
    # client logs in by itself, with a remembered login (automatic login on) in a settings
    # folder of the program folder's own, so the user's own remembered login is left alone.
    export XDG_CONFIG_HOME="$KVORDER_HOME/config"
    remembered="$XDG_CONFIG_HOME/kvOrder/kvOrder.ini"
    if ! grep -q '^A=' "$remembered" 2>/dev/null; then
      mkdir -p "$(dirname "$remembered")"
      printf '[Login]\nA=True\xe2\x97\x88True\xe2\x97\x88sample\xe2\x97\x88sample\n' > "$remembered"
    fi
    echo "It logs in to the sample store by itself (remembered login in $remembered)."
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/kvorder" "${client_args[@]}"
  exit $?
fi
"$BUILD_DIR/kvorder" "${client_args[@]}"
