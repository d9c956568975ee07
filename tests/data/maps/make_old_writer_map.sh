#!/bin/sh
# Writes old_writer_noise.map: a map saved by the map writer as it was before blocks that
# deflate hardly shrinks were stored (every block then dynamic Huffman), so that files written
# before that change stay tested. The values are normal noise written by numpy as text with
# 17 significant digits (old_writer_noise.txt, read back exactly).
#   make_old_writer_map.sh PIXTREL_CLI   (a pixtrel-cli built from commit cb384bf)
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import numpy as np
values = np.random.default_rng(2026).normal(0.0, 1000.0, (32, 48))
np.savetxt("old_writer_noise.txt", values, fmt="%.17g")
PY
"$1" convert old_writer_noise.txt old_writer_noise.map
