#!/bin/sh
# Times the comparators of ImageExpressionBench on the same 4000 x 3000 grey noise: ImageMagick's
# -fx and numpy's vectorised form of p*0.5+P(x+1,y)*0.5. Prints user+system CPU seconds.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 - "$dir" <<'PY'
import sys, time, numpy as np
from PIL import Image
n = np.arange(4000 * 3000, dtype=np.uint64)
a = ((n * 2654435761) % 2**32 >> 24).astype(np.uint8).reshape(3000, 4000)
Image.fromarray(a, "L").save(sys.argv[1] + "/gray.png")
start = time.process_time()
right = np.concatenate([a[:, 1:], a[:, -1:]], axis=1)
out = np.round(a * 0.5 + right * 0.5).astype(np.uint8)
print("numpy CPU s:", round(time.process_time() - start, 3))
PY
/usr/bin/time -f "ImageMagick -fx CPU s: %U+%S" convert "$dir/gray.png" -fx 'u*0.5+p[1,0]*0.5' "$dir/im.png"
