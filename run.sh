#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pixtrel with the files given.
set -euo pipefail
# Files named relative to the caller's folder stay valid after the cd below.
files=()
for argument in "$@"; do
  if [[ -e "$argument" ]]; then files+=("$(realpath -- "$argument")"); else files+=("$argument"); fi
done
set -- "${files[@]+"${files[@]}"}"
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [[ -x build/bin/Pixtrel ]]; then
  exec build/bin/Pixtrel "$@"
fi
# Until the shell is built, show what the headless front end reads from each file.
for file in "$@"; do
  build/bin/pixtrel-cli info "$file"
done
