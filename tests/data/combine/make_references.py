#!/usr/bin/python3
"""Reference table of the combine-images tests, computed independently in numpy (float64).

  combine_modes.txt  records of two lines each: "NAME WIDTH HEIGHT CHANNELS" and the values,
                     row-major, separated by blanks. Inputs first (A, B, C: random grey bytes;
                     S: grey bytes 0..2; E, F: structuring elements; W: weights with 0, 128 and
                     255 among them; X, Y: 24-bit images), then one record per case named
                     "MODE:IMAGES:OFFSET[:FORMULA]", where IMAGES names the three inputs ("-" for
                     "<none>"). 24-bit images are written in the bitmap's byte order (blue, green,
                     red; X and Y are random in that order); a complex map as its real parts, then its imaginary parts.
  T.txt              a 4 x 4 transformation matrix in the text matrix format, for the "User
                     transformation" case; the table holds its inverse applied to A, B, C
                     ("user-transformation-inverse") and the matrix itself ("user-transformation").

Run from this folder: ./make_references.py (needs numpy).
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "colour"))
from make_references import hsi_to_rgb, lab_to_rgb, to_byte  # noqa: E402  (written from the same rules)

W_, H_ = 9, 7


def clamp(v):
    return np.clip(v, 0, 255).astype(np.uint8)


def by_matrix(m, p1, p2, p3):
    """Planes through a 4 x 4 colour matrix to (red, green, blue) bytes."""
    planes = [p.astype(np.float64) for p in (p1, p2, p3)]
    return [to_byte(m[k, 0] * planes[0] + m[k, 1] * planes[1] + m[k, 2] * planes[2] + m[k, 3]) for k in range(3)]


def bgr(red, green, blue):
    return np.stack([blue, green, red], axis=-1).astype(np.uint8)


def by_function(function, p1, p2, p3):
    triples = np.stack([p1.ravel(), p2.ravel(), p3.ravel()], axis=1).astype(np.float64)
    rgb = function(triples).reshape(p1.shape + (3,))
    return bgr(rgb[..., 0], rgb[..., 1], rgb[..., 2])


def morphology(image, element, worst, pick):
    """Flat erosion (pick=min) or dilation (max); element pixel (ex, ey) pairs with image pixel
    (x + ex - w div 2, y + ey - h div 2); positions outside the image are left out."""
    eh, ew = element.shape
    oy, ox = eh // 2, ew // 2
    out = np.empty_like(image)
    for y in range(image.shape[0]):
        for x in range(image.shape[1]):
            values = [image[y + ey - oy, x + ex - ox] for ey in range(eh) for ex in range(ew)
                      if element[ey, ex] and 0 <= y + ey - oy < image.shape[0] and 0 <= x + ex - ox < image.shape[1]]
            out[y, x] = pick(values) if values else worst
    return out


def formula_table(formula):
    p1, p2 = np.meshgrid(np.arange(256.0), np.arange(256.0), indexing="ij")
    with np.errstate(all="ignore"):
        v = formula(p1, p2)
    return np.where(np.isnan(v) | (v < 0), 0, np.where(v > 255, 255, np.rint(v))).astype(np.uint8)


def main():
    rng = np.random.default_rng(53)
    inputs = {
        "A": rng.integers(0, 256, (H_, W_)).astype(np.int64),
        "B": rng.integers(0, 256, (H_, W_)).astype(np.int64),
        "C": rng.integers(0, 256, (H_, W_)).astype(np.int64),
        "S": rng.integers(0, 3, (H_, W_)).astype(np.int64),
        "E": np.array([[0, 9, 0], [9, 9, 9], [0, 9, 9]]),
        "F": np.array([[1, 1], [0, 1], [1, 0]]),
        "W": rng.integers(0, 256, (H_, W_)).astype(np.int64),
        "X": rng.integers(0, 256, (H_, W_, 3)).astype(np.int64),
        "Y": rng.integers(0, 256, (H_, W_, 3)).astype(np.int64),
    }
    inputs["W"].ravel()[:3] = [0, 128, 255]
    A, B, C, S, W = (inputs[k] for k in "ABCSW")
    X, Y = inputs["X"], inputs["Y"]
    fill = lambda byte: np.full((H_, W_), byte, dtype=np.int64)  # noqa: E731

    transformation = np.array([[0.5, 0.25, 0.25, 0], [0.4, -0.3, -0.1, 100], [-0.2, 0.6, -0.4, 80], [0, 0, 0, 1]])
    c32 = (W.astype(np.float32) / np.float32(255)).astype(np.float64)
    weighted = lambda p, q, c, mask: np.where(mask, q, np.rint((1 - c) * p + c * q))  # noqa: E731

    ycbcr = np.array([[0.299, 0.587, 0.114, 0], [-0.16875, -0.33126, 0.5, 127.5],
                      [0.5, -0.41869, -0.08131, 127.5], [0, 0, 0, 1]])
    yiq = np.array([[0.299, 0.587, 0.114, 0], [0.596, -0.275, -0.321, 127.5],
                    [0.212, -0.523, 0.311, 127.5], [0, 0, 0, 1]])
    cmy = np.array([[-1, 0, 0, 255], [0, -1, 0, 255], [0, 0, -1, 255], [0, 0, 0, 1]])
    table1 = formula_table(lambda p1, p2: (p1 + p2) / 2)
    table2 = formula_table(lambda p1, p2: p1 - p2 * 1.5 + 100)

    cases = [
        ("rgb:ABC:0", bgr(A, B, C)),
        ("rgb:A--:0", bgr(A, fill(0), fill(0))),
        ("cmy:ABC:0", bgr(*by_matrix(cmy, A, B, C))),
        ("ycrcb:ABC:0", bgr(*by_matrix(np.linalg.inv(ycbcr), A, B, C))),
        ("yiq:ABC:0", bgr(*by_matrix(np.linalg.inv(yiq), A, B, C))),
        ("yiq:A--:0", bgr(*by_matrix(np.linalg.inv(yiq), A, fill(127), fill(127)))),
        ("hsi:ABC:0", by_function(hsi_to_rgb, A, B, C)),
        ("lab:ABC:0", by_function(lab_to_rgb, A, B, C)),
        ("add-subtract:ABC:-20", clamp(A + B - C - 20)),
        ("add-subtract:AB-:10", clamp(A + B + 10)),
        ("add-subtract:XY-:-300", clamp(X + Y - 300)),
        ("multiply:ASS:-1", clamp(A * S * S - 1)),
        ("multiply:A--:5", clamp(A + 5)),
        ("and:ABC:7", clamp((A & B & C) + 7)),
        ("and:AB-:0", clamp(A & B)),
        ("or:ABC:-9", clamp((A | B | C) - 9)),
        ("xor:ABC:0", clamp(A ^ B ^ C)),
        ("xor:XY-:3", clamp((X ^ Y) + 3)),
        ("erosion-dilation:AEF:0", morphology(morphology(A, inputs["E"], 255, min), inputs["F"], 0, max)),
        ("erosion-dilation:A-F:0", morphology(A, inputs["F"], 0, max)),
        ("erosion-dilation:AE-:0", morphology(A, inputs["E"], 255, min)),
        ("make-map:AB-:-127", np.concatenate([(A - 127.0).ravel(), (B - 127.0).ravel()])),
        ("make-map:A--:-127", np.concatenate([(A - 127.0).ravel(), np.full(A.size, (-127 % 256) - 127.0)])),
        ("user-expression:AB-:0:(p1+p2)/2", table1[A, B]),
        ("user-expression:AB-:0:p1-p2*1.5+100", table2[A, B]),
        ("user-expression:XY-:0:(p1+p2)/2", table1[X, Y]),
        ("user-transformation:ABC:0", bgr(*by_matrix(transformation, A, B, C))),
        ("user-transformation-inverse:ABC:0", bgr(*by_matrix(np.linalg.inv(transformation), A, B, C))),
        ("weighted:ABW:0", weighted(A, B, c32, W == 255)),
        ("weighted:XYW:0", weighted(X, Y, c32[..., None], (W == 255)[..., None])),
    ]
    with open("combine_modes.txt", "w") as out:
        for name, value in inputs.items():
            channels = value.shape[2] if value.ndim == 3 else 1
            out.write(f"{name} {value.shape[1]} {value.shape[0]} {channels}\n")
            out.write(" ".join(str(int(v)) for v in value.ravel()) + "\n")
        for name, value in cases:
            if name.startswith("make-map"):
                out.write(f"{name} {W_} {H_} 2\n" + " ".join(repr(float(v)) for v in value) + "\n")
                continue
            channels = value.shape[2] if value.ndim == 3 else 1
            out.write(f"{name} {W_} {H_} {channels}\n")
            out.write(" ".join(str(int(v)) for v in value.ravel()) + "\n")
    with open("T.txt", "w") as out:
        for row in transformation:
            out.write(" ".join(repr(float(v)) for v in row) + "\n")


if __name__ == "__main__":
    main()
