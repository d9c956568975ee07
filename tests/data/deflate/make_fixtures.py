#!/usr/bin/env python3
"""Makes the deflate test fixtures with Python's zlib and a small independent bit packer.

hlit286.txt / hlit286.raw: a text whose raw deflate stream (zlib level 9) has a dynamic block
    with HLIT = 286 (the length-258 symbol is used).
fixed300.raw: 300 bytes 'a', flushed, then finished, as fixed-Huffman blocks: the tokens are two
    literals, a match of 258 at distance 2 and a match of 40 at distance 2.
empty_dynamic.raw: the empty stream as one final dynamic block holding only the end-of-block code.
../fuzz/{InflateFuzz,HuffmanDecoderFuzz,LZ77StreamFuzz}/: small seed inputs of the fuzz targets.
"""
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class BitPacker:
    def __init__(self):
        self.bits = []

    def put(self, value, count):  # least significant bit first
        for i in range(count):
            self.bits.append((value >> i) & 1)

    def put_code(self, code, length):  # Huffman codes go most significant bit first
        for i in reversed(range(length)):
            self.bits.append((code >> i) & 1)

    def data(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(sum(bits[i + k] << k for k in range(8)) for i in range(0, len(bits), 8))


def fixed_literal(p, symbol):  # RFC 1951 3.2.6
    if symbol < 144:
        p.put_code(0x30 + symbol, 8)
    elif symbol < 256:
        p.put_code(0x190 + symbol - 144, 9)
    elif symbol < 280:
        p.put_code(symbol - 256, 7)
    else:
        p.put_code(0xC0 + symbol - 280, 8)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def hlit286():
    words = [b"pixel", b"stream", b"deflate", b"window", b"huffman", b"block", b"symbol"]
    parts = []
    for i in range(800):
        parts.append(words[(i * 7 + i // 5) % len(words)] + b" %d " % (i * 37 % 1000))
        if i % 50 == 0:
            parts.append(b"=" * 600)  # long runs: matches of 258
    text = b"".join(parts)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = c.compress(text) + c.flush()
    # First block header: BFINAL (1), BTYPE (2), HLIT - 257 (5 bits).
    assert (raw[0] >> 1) & 3 == 2, "expected a dynamic first block"
    assert ((raw[0] >> 3) & 31) + 257 == 286, "expected HLIT = 286"
    write("hlit286.txt", text)
    write("hlit286.raw", raw)


def fixed300():
    p = BitPacker()
    p.put(0, 1); p.put(1, 2)           # not final, fixed
    fixed_literal(p, ord("a")); fixed_literal(p, ord("a"))
    fixed_literal(p, 285)              # length 258
    p.put_code(1, 5)                   # distance 2
    fixed_literal(p, 273); p.put(5, 3) # length 35 + 5 = 40
    p.put_code(1, 5)
    fixed_literal(p, 256)
    p.put(1, 1); p.put(1, 2)           # final, fixed, empty
    fixed_literal(p, 256)
    data = p.data()
    assert zlib.decompress(data, -15) == b"a" * 300
    write("fixed300.raw", data)


def empty_dynamic():
    p = BitPacker()
    p.put(1, 1); p.put(2, 2)           # final, dynamic
    p.put(0, 5); p.put(0, 5)           # HLIT 257, HDIST 1
    # Code-length code: symbol 18 length 1, symbols 0 and 1 length 2; sent in the order
    # 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 (HCLEN 18).
    order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1]
    lengths = {18: 1, 0: 2, 1: 2}
    p.put(len(order) - 4, 4)
    for s in order:
        p.put(lengths.get(s, 0), 3)
    # Canonical codes: 18 -> 0, 0 -> 10, 1 -> 11.
    p.put_code(0, 1); p.put(138 - 11, 7)   # 138 zeros
    p.put_code(0, 1); p.put(118 - 11, 7)   # 118 zeros
    p.put_code(3, 2)                       # symbol 256: length 1
    p.put_code(2, 2)                       # distance 0: length 0
    p.put_code(0, 1)                       # end of block (the only literal/length code: 0)
    data = p.data()
    assert zlib.decompress(data, -15) == b""
    write("empty_dynamic.raw", data)


def fuzz_seeds():
    import random
    random.seed(1)
    fuzz = os.path.join(HERE, "..", "fuzz")
    text = b"pixel row stream deflate " * 20 + bytes(range(256))
    kinds = {"zlib6": (6, zlib.Z_DEFAULT_STRATEGY), "fixed": (9, zlib.Z_FIXED), "stored": (0, 0),
             "rle": (6, zlib.Z_RLE)}
    for name, (level, strategy) in kinds.items():
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
        write(os.path.join(fuzz, "InflateFuzz", name), c.compress(text) + c.flush())
    with open(os.path.join(HERE, "hlit286.raw"), "rb") as f:
        write(os.path.join(fuzz, "InflateFuzz", "hlit286"), f.read()[:600])
    # Huffman seeds: a symbol-count byte (count = 2 + byte), the lengths, then the bits.
    write(os.path.join(fuzz, "HuffmanDecoderFuzz", "complete"),
          bytes([4, 2, 2, 3, 3, 3, 3]) + bytes(random.randrange(256) for _ in range(40)))
    write(os.path.join(fuzz, "HuffmanDecoderFuzz", "single"), bytes([1, 1, 0, 0]) + bytes([0x5A] * 8))
    write(os.path.join(fuzz, "LZ77StreamFuzz", "text"), b"abcabcabc map rows 0.125 0.125 0.125")
    write(os.path.join(fuzz, "LZ77StreamFuzz", "tokens"), bytes([0x20, 0x61, 0x62, 0x63, 0x02, 0x11, 0x10, 0x00, 0x63]))


if __name__ == "__main__":
    hlit286()
    fixed300()
    empty_dynamic()
    fuzz_seeds()
