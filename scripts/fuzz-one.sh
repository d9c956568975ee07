#!/usr/bin/env bash
# Runs one libFuzzer target over a copy of its seed corpus (tests/data/fuzz/<name>/) for the given
# seconds: scripts/fuzz-one.sh TARGET SECONDS. A finding leaves its input in build-fuzz/ and shows
# the end of the target's log; the exit status is the target's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target=$1
seconds=$2
name=$(basename "$target")
corpus="$root/tests/data/fuzz/$name"
log="$(dirname "$target")/../$name.log"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
echo "fuzzing $name for ${seconds}s"
if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
  -artifact_prefix="$root/build-fuzz/" "$work" 2> "$log"; then
  echo "=== $name found a fault ==="
  tail -n 40 "$log"
  exit 1
fi
