#!/usr/bin/python3
"""Makes barrel_grid.png: a grid of straight dark lines on white, 241 x 181 pixels, lines
every 20 pixels (x = 10, 30, ..., 230 and y = 10, 30, ..., 170, each 3 pixels wide around that
position), photographed through a lens with barrel distortion.

The lens: a point (x, y) of the photograph shows the scene at
    (dx (1 - k r^2) + cx, dy (1 - k r^2) + cy),  dx = x - cx, dy = y - cy,
    r^2 = (dx^2 + dy^2) / (W^2 + H^2),
with the centre (cx, cy) = (W / 2, H / 2) and k = -0.5 (a negative k bends the lines outwards).
The photograph is sampled from a sharp grid drawn at 1:1 with OpenCV's remap (bilinear), the map
computed by numpy from the formula above.

Needs python3-opencv (Debian) and numpy. Run from this folder.
"""
import cv2
import numpy as np

W, H, K = 241, 181, -0.5
SPACING, HALF_WIDTH = 20, 1.5

# The scene: a straight grid, anti-aliased so that the remap has sub-pixel detail to sample.
ys, xs = np.mgrid[0:H, 0:W].astype(np.float64)


def line_darkness(coordinate, positions):
    distance = np.min([np.abs(coordinate - p) for p in positions], axis=0)
    return np.clip(HALF_WIDTH + 0.5 - distance, 0, 1)


vertical = line_darkness(xs, range(SPACING // 2, W, SPACING))
horizontal = line_darkness(ys, range(SPACING // 2, H, SPACING))
scene = (255 * (1 - np.maximum(vertical, horizontal))).round().astype(np.uint8)

cx, cy = W / 2, H / 2
dx, dy = xs - cx, ys - cy
r2 = (dx * dx + dy * dy) / (W * W + H * H)
map_x = (dx * (1 - K * r2) + cx).astype(np.float32)
map_y = (dy * (1 - K * r2) + cy).astype(np.float32)
photo = cv2.remap(scene, map_x, map_y, interpolation=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE)
cv2.imwrite("barrel_grid.png", photo)
