#!/usr/bin/python3
"""Writes a small malformed PNG corpus (seeds for the PNG fuzz target) by editing a valid file:
bad CRCs, an unknown critical chunk, an oversized palette and transparency table, impossible
depth and colour type pairs, a bad zlib header, a wrong Adler-32, a huge chunk length and a
truncated file; and two valid files whose image data are cut into chunks at odd places. The PNG tests build the same edits in code and check each message."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "fuzz", "PNGLoaderFuzz")
source = open(os.path.join(here, "pypng_ct3_d4.png"), "rb").read()


def chunks(data):
    pos, found = 8, []
    while pos + 12 <= len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        found.append([data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]])
        pos += 12 + length
    return found


def join(parts, bad_crc_type=None):
    data = source[:8]
    for kind, body in parts:
        crc = zlib.crc32(kind + body) ^ (1 if kind == bad_crc_type else 0)
        data += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)
    return data


def edited(change, **kw):
    parts = [list(p) for p in chunks(source)]
    change(parts)
    return join(parts, **kw)


def set_ihdr(offset, value):
    def change(parts):
        body = bytearray(parts[0][1])
        body[offset] = value
        parts[0][1] = bytes(body)
    return change


def first(parts, kind):
    return next(p for p in parts if p[0] == kind)


cases = {
    "bad_crc_ancillary.png": edited(lambda p: p.insert(1, [b"tEXt", b"a\0b"]), bad_crc_type=b"tEXt"),
    "bad_crc_critical.png": edited(lambda p: None, bad_crc_type=b"PLTE"),
    "unknown_critical.png": edited(lambda p: p.insert(1, [b"ZZZZ", b"123"])),
    "plte_257.png": edited(lambda p: first(p, b"PLTE").__setitem__(1, bytes(771))),
    "trns_300.png": edited(lambda p: p.insert(2, [b"tRNS", bytes(300)])),
    "depth16_palette.png": edited(set_ihdr(8, 16)),
    "colour_type_5.png": edited(set_ihdr(9, 5)),
    "bad_zlib_header.png": edited(lambda p: first(p, b"IDAT").__setitem__(1, b"\x79" + first(p, b"IDAT")[1][1:])),
}
idat_all = b"".join(body for kind, body in chunks(source) if kind == b"IDAT")
cases["adler_mismatch.png"] = join([p for p in chunks(source) if p[0] not in (b"IDAT", b"IEND")] +
                                   [[b"IDAT", idat_all[:-1] + bytes([idat_all[-1] ^ 0x40])], [b"IEND", b""]])
huge = bytearray(source)
huge[33:37] = struct.pack(">I", 0x80000000)
cases["huge_chunk_length.png"] = bytes(huge)
cases["truncated.png"] = source[:100]
# Valid files whose image data are cut into chunks anywhere: the zlib trailer over the last two
# chunks, and chunks of one byte each.
others = [p for p in chunks(source) if p[0] not in (b"IDAT", b"IEND")]
cases["trailer_split.png"] = join(others + [[b"IDAT", idat_all[:-2]], [b"IDAT", idat_all[-2:]], [b"IEND", b""]])
cases["one_byte_idats.png"] = join(others + [[b"IDAT", idat_all[i:i + 1]] for i in range(len(idat_all))] +
                                   [[b"IEND", b""]])

for name, data in cases.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
