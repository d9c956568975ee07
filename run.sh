#!/usr/bin/env bash
# Installs what the programs need, builds Pixtrel, Zelvik and pixtrel-cli (no tests, no
# benchmarks: ./test.sh builds those) and starts Pixtrel with the files given.
set -euo pipefail
# Files named relative to the caller's folder stay valid after the cd below.
files=()
for argument in "$@"; do
  if [[ -e "$argument" ]]; then files+=("$(realpath -- "$argument")"); else files+=("$argument"); fi
done
set -- "${files[@]+"${files[@]}"}"
cd "$(dirname "$0")"
scripts/install-deps.sh run
# A folder of its own: the test build (build/) keeps its settings and objects.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXTREL_BUILD_TESTS=OFF -DPIXTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)" --target Pixtrel Zelvik pixtrel-cli pixtrel_plugins
exec build-run/bin/Pixtrel "$@"
