# Sourced by the journeys through the real windows (user_journey.sh, paint_journey.sh) with the
# program as $1: skips (77) without an X display or xdotool, makes a work folder removed at exit
# (ending the program started as $pid), and a private home whose settings have gamma 1, so that
# no other instance takes the files and no gamma question comes. Defines fail, wait_for and
# visible_window.
set -euo pipefail
pixtrel=$1
if [[ -z "${DISPLAY:-}" ]] || ! command -v xdotool >/dev/null; then
  echo "needs an X display and xdotool"
  exit 77
fi

work=$(mktemp -d)
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  # Whether the program still runs, its windows and the end of its output: a journey that failed
  # once on a loaded machine showed no main window and left nothing else to go on.
  if [[ -n "$pid" ]]; then
    if kill -0 "$pid" 2>/dev/null; then echo "the program is running; its windows:" >&2; else echo "the program has ended" >&2; fi
    xdotool search --all --pid "$pid" --name '' getwindowname %@ >&2 2>/dev/null || true
  fi
  for log in "$work"/*.log; do
    if [[ -s "$log" ]]; then
      echo "--- $log" >&2
      tail -n 20 "$log" >&2
    fi
  done
  # What the screen showed, kept where the caller asks (PIXTREL_JOURNEY_SCREEN).
  [[ -n "${PIXTREL_JOURNEY_SCREEN:-}" ]] && import -window root "$PIXTREL_JOURNEY_SCREEN" 2>/dev/null
  exit 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export LC_ALL=C.UTF-8  # the built-in English, whatever the machine's locale
# Under the sanitizers: what the desktop's D-Bus library keeps until exit is not Pixtrel's leak.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/system-library-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$XDG_CONFIG_HOME/Kestrova" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'PixtrelSettings 1\nB:ImageGamma=000000000000f03f\nS:ImagePath=%s/\nI:ChildMaximized=0\n' "$work" \
  > "$XDG_CONFIG_HOME/Kestrova/ImagePixtrel"

# Polls Command until it succeeds or Seconds have passed.
wait_for() {
  local seconds=$1
  shift
  for ((i = 0; i < seconds * 5; ++i)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}
visible_window() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" | head -n 1 | grep .; }
