#!/usr/bin/env bash
# Runs a command under a private Xvfb. The server picks a free display number itself
# (-displayfd), so parallel runs never race for one as `xvfb-run -a` can. A software-GL window
# can still fail to come up on a loaded machine, so a failed run is tried again on a fresh
# server, up to XVFB_TRIES times (3).
# Usage: xvfb.sh COMMAND [ARG...]   (XVFB_SCREEN overrides 1280x720x24)
set -uo pipefail
screen=${XVFB_SCREEN:-1280x720x24}
tries=${XVFB_TRIES:-3}

run_once() {
  local numfile server rc
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" 2>/dev/null &
  server=$!
  for _ in $(seq 1 200); do
    [[ -s "$numfile" ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$numfile" ]]; then
    echo "Xvfb did not start" >&2
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numfile"
    return 1
  fi
  local display=":$(tr -d '[:space:]' <"$numfile")"
  # On a loaded machine a fresh server has been seen to refuse its first clients: wait until one
  # gets through (xdotool, where it is installed) so the program under test does not fall back.
  if command -v xdotool >/dev/null; then
    for _ in $(seq 1 100); do
      DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
  fi
  DISPLAY=$display "$@"
  rc=$?
  kill -0 "$server" 2>/dev/null || echo "xvfb.sh: the X server on $display ended during the run" >&2
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numfile"
  return $rc
}

for attempt in $(seq 1 "$tries"); do
  run_once "$@" && exit 0
  rc=$?
  echo "xvfb.sh: attempt $attempt of $tries failed (exit $rc)" >&2
  sleep 1
done
exit "$rc"
