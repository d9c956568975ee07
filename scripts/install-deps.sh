#!/usr/bin/env bash
# Installs every Debian package of the named lists that is not installed yet:
#   scripts/install-deps.sh run    what building and running the programs needs (packages-run.txt)
#   scripts/install-deps.sh test   what the tests, benchmarks and fuzzing add (packages-test.txt)
# Without an argument both lists. Idempotent: with everything present it only checks and returns.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$@")
[[ ${#lists[@]} -gt 0 ]] || lists=(run test)

wanted=()
for list in "${lists[@]}"; do
  case "$list" in
    run | test) ;;
    *) echo "usage: $0 [run] [test]" >&2; exit 2 ;;
  esac
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^[[:space:]]*\(#\|$\)' "$here/packages-$list.txt")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
