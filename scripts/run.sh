#!/usr/bin/env bash
# Installs what is missing, builds the client and the fake vendor server (not the tests: the
# first start waits for nothing else) and starts the client. Without a configured server it
# starts the fake server with its live sample store, points the client at it, gives the
# program folder the sample's printers and prints the sample's slips to the print log
# ("-fileprint") instead of serial printers.
#
# Whichever way its terminal ends (Ctrl-C, the terminal closing, a termination signal to the
# script or to the client), the client alone is told, once, and the script waits for its quit
# before it stops the virtual screen and the fake server: the client quits with its display and
# its server still there. The screen and the fake server run in sessions of their own and the
# client in a process group of its own, so no signal of the terminal reaches them directly.
# The script then ends with 128 + the signal's number (130 after Ctrl-C, 129 after a hang-up,
# 143 after SIGTERM), or with the client's own status when the client was stopped by itself.
set -euo pipefail
cd "$(dirname "$0")/.."

client_pid=
screen_pid=
screen_dir=
fake_pid=
listening=
signal_name=
forwarded=
# The first signal is handed on; any more (the terminal's hang-up comes from the kernel and
# again from an interactive shell) would only log the quit twice.
forward_signal() {
  if [ -n "$client_pid" ] && [ -z "$forwarded" ]; then
    forwarded=1
    kill -s "$signal_name" "$client_pid" 2>/dev/null || true
  fi
}
on_signal() {
  [ -n "$signal_name" ] || signal_name=$1
  forward_signal
}
# Where no client is left to wait for, a signal ends the script.
end_if_signalled() {
  [ -z "$signal_name" ] || exit $((128 + $(kill -l "$signal_name")))
}
stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# The client first (only where the script ends before it, by an error), then its screen and
# server; a second Ctrl-C meanwhile would cut the waits for their ends short.
end_run() {
  trap '' INT HUP TERM
  stop_process "$client_pid"
  stop_process "$screen_pid"
  stop_process "$fake_pid"
  rm -rf "$listening" "$screen_dir"
}
trap end_run EXIT
trap 'on_signal INT' INT
trap 'on_signal HUP' HUP
trap 'on_signal TERM' TERM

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
  setsid "$BUILD_DIR/tests/kvfakeserver" --port "$port" --sample --sample-printers "$KVORDER_HOME" > "$listening" &
  fake_pid=$!
  until [ -s "$listening" ]; do
    end_if_signalled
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
# Xvfb on the first free display number, which it writes once it accepts connections; only
# holders of its cookie may connect. The server takes every cookie of its file whatever display
# the entry names, the client looks for one under its display's number.
start_screen() {
  screen_dir=$(mktemp -d)
  local cookie number
  cookie=$(mcookie)
  export XAUTHORITY=$screen_dir/Xauthority
  : > "$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
  setsid Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 \
    3> "$screen_dir/display" 2> "$screen_dir/log" &
  screen_pid=$!
  until [ -s "$screen_dir/display" ]; do
    end_if_signalled
    if ! kill -0 "$screen_pid" 2>/dev/null; then
      [ -s "$screen_dir/display" ] && break
      cat "$screen_dir/log" >&2
      echo "Xvfb did not start (its reason is above), so the client is not started." >&2
      exit 1
    fi
    sleep 0.1
  done
  read -r number < "$screen_dir/display"
  export DISPLAY=:$number
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
}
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
  start_screen
fi
end_if_signalled
# With job control on just for this start, the client gets a process group of its own.
set -m
"$BUILD_DIR/kvorder" "${client_args[@]}" < /dev/null &
client_pid=$!
set +m
# A signal that came before the client's number was known is handed on now.
[ -z "$signal_name" ] || forward_signal
while :; do
  status=0
  wait "$client_pid" || status=$?
  # A signal's trap ends the wait, not the client.
  [ "$status" -gt 128 ] && kill -0 "$client_pid" 2>/dev/null || break
done
client_pid=
end_if_signalled
exit "$status"
