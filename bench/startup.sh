#!/usr/bin/env bash
# Start-up time of Pixtrel: from launching the program to the first paint of its main window,
# under Xvfb, without plug-ins, with fresh settings. Pixtrel reports the moment of its first
# paint and ends when PIXTREL_EXIT_AFTER_FIRST_PAINT is set; this script measures the wall
# time around each launch and prints the median and the spread. Aim: under 0.5 s.
#
# Usage: bench/startup.sh [runs]   (default 15; needs build/bin/Pixtrel and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
program=$PWD/build/bin/Pixtrel
[[ -x "$program" ]] || { echo "build Pixtrel first: ninja -C build Pixtrel" >&2; exit 1; }

if [[ -z "${PIXTREL_STARTUP_UNDER_X:-}" ]]; then
  # One X server for all runs, so that its own start-up is not counted.
  exec env PIXTREL_STARTUP_UNDER_X=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
export PIXTREL_EXIT_AFTER_FIRST_PAINT=1

wall=()
inside=()
"$program" >/dev/null  # warm the file cache once
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  line=$("$program")
  end=$(date +%s%N)
  wall+=($(((end - start) / 1000000)))
  inside+=("${line#first-paint-ms }")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
range() { printf '%s\n' "$@" | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {print lo "-" hi}'; }
echo "runs: $runs"
echo "launch to first paint, wall clock (ms): median $(median "${wall[@]}"), range $(range "${wall[@]}")"
echo "main window creation to first paint, inside the process (ms): median $(median "${inside[@]}")"
