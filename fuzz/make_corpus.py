#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: small valid files and files broken in the ways
the readers must survive. Rewrites fuzz/corpus/<target>/; with the name of a built board.lib as
argument it adds that file to the library corpus."""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def i16(*values):
    return b"".join(struct.pack("<h", v) for v in values)


def sstr(text, size, length=None):
    raw = text.encode("latin-1")
    n = len(raw) if length is None else length
    return bytes([n]) + raw[: size - 1].ljust(size - 1, b"\0")


# --- board files -------------------------------------------------------------------------
def header(rect, counts):
    return i16(*rect) + i16(*counts)


def text(x, y, t, font, size, style):
    return i16(x, y) + sstr(t, 15) + sstr(font, 15) + bytes([size, style, 0, 0, 0])


def comp(x, y, name, xf, yf, swap):
    return i16(x, y) + sstr(name, 12) + i16(xf, yf) + bytes([swap])


def track(x1, y1, x2, y2, w):
    return i16(x1, y1, x2, y2) + bytes([w])


def pad(x, y, s):
    return i16(x, y) + bytes([s])


def via(x, y, s, h):
    return i16(x, y) + bytes([s, h])


def fill(x, y):
    return i16(x, y)


rect = (1, 1, 450, 300)
empty = header(rect, (0, 0, 0, 0, 0, 0))
put("board_file", "empty", empty)
put("board_file", "one_pad", header(rect, (0, 0, 0, 1, 0, 0)) + pad(100, 50, 5))
each = (header(rect, (1, 1, 1, 1, 1, 1)) + text(10, 10, "Hello", "Arial", 10, 1) +
        comp(100, 100, "DIP 8", -1, 1, 1) + track(1, 2, 300, 4, 5) + pad(50, 50, 5) +
        via(60, 60, 10, 5) + fill(70, 70))
put("board_file", "one_of_each", each)
put("board_file", "one_of_each_short_by_one", each[:-1])
put("board_file", "one_of_each_trailing_byte", each + b"\x99")
put("board_file", "negative_count", header(rect, (0, 0, -1, 0, 0, 0)))
put("board_file", "count_above_capacity", header(rect, (26, 0, 0, 0, 0, 0)) + b"\0" * 39 * 26)
put("board_file", "header_cut", empty[:11])
put("board_file", "long_string_lengths",
    header(rect, (1, 1, 0, 0, 0, 0)) +
    i16(5, 5) + bytes([255]) + b"T" * 14 + bytes([200]) + b"F" * 14 + bytes([255, 255, 255, 255, 255]) +
    i16(7, 7) + bytes([255]) + b"N" * 11 + i16(-32768, 32767) + bytes([255]))
full = (header(rect, (25, 200, 600, 150, 150, 150)) +
        b"".join(text(i, i, "T%d" % i, "Font", 8, 0) for i in range(25)) +
        b"".join(comp(i, i, "DIP 8", 1, 1, 0) for i in range(200)) +
        b"".join(track(i, 0, i, 100, 1) for i in range(600)) +
        b"".join(pad(i, 3, 4) for i in range(150)) +
        b"".join(via(i, 5, 6, 2) for i in range(150)) +
        b"".join(fill(i, 7) for i in range(150)))
put("board_file", "every_table_full", full)
put("board_file", "extreme_coordinates",
    header((-32768, -32768, 32767, 32767), (0, 0, 2, 0, 0, 0)) +
    track(-32768, -32768, 32767, 32767, 255) + track(32767, -32768, -32768, 32767, 0))


# --- component libraries -----------------------------------------------------------------
def name_record(name, length=None, filler=b"\0"):
    raw = name.encode("latin-1")
    n = len(raw) if length is None else length
    return b"e" + bytes([n]) + raw[:11].ljust(11, filler)


def rec(kind, *words, radius=None):
    out = bytes([kind]) + i16(*words)
    if radius is not None:
        out += bytes([radius])
    return out


dip8 = (b"e" + rec(1, 0, 0, radius=5) + rec(1, 30, 0, radius=5) + rec(2, -10, -10, 40, 10) +
        rec(3, -10, 0, 40, 0) + rec(4, -5, -5, 5, 5) + rec(5, -10, -10, 10, 10, 10, 0, -10, 0) +
        rec(6, 15, 5) + b"f")
led = b"e" + rec(4, -10, -10, 10, 10) + b"f"
small = name_record("DIP 8") + name_record("LED") + b"d" + dip8 + led
put("component_library", "small", small)
put("component_library", "empty_file", b"")
put("component_library", "only_index_end", b"d")
put("component_library", "ends_inside_name_record", name_record("DIP 8")[:7])
put("component_library", "no_index_end", name_record("DIP 8") + name_record("LED"))
put("component_library", "empty_shape", name_record("NONE") + b"d" + b"ef")
put("component_library", "missing_end_marker", name_record("A") + name_record("B") + b"d" +
    b"e" + rec(1, 1, 1, radius=1) + b"e" + rec(3, 0, 0, 9, 9) + b"f")
put("component_library", "start_marker_in_data", name_record("A") + name_record("B") + b"d" +
    b"e" + rec(1, 101, 0, radius=101) + b"f" + b"e" + rec(6, 1, 1) + b"f")
put("component_library", "name_length_255", name_record("LONGNAME", length=255, filler=b"X") +
    b"d" + b"e" + rec(6, 0, 0) + b"f")
put("component_library", "more_than_30_of_a_kind", name_record("MANY") + b"d" + b"e" +
    b"".join(rec(1, i, i, radius=3) for i in range(40)) + b"f")
put("component_library", "records_cut_at_end", name_record("CUT") + b"d" + b"e" + b"\x05\x01")
put("component_library", "over_100_names",
    b"".join(name_record("C%d" % i) for i in range(110)) + b"d" +
    b"".join(b"e" + rec(6, i, i) + b"f" for i in range(110)))
put("component_library", "larger_than_12000", small + b"\0" * (12001 - len(small)))
if len(sys.argv) > 1:
    with open(sys.argv[1], "rb") as f:
        put("component_library", "shipped", f.read())

# --- configuration files -----------------------------------------------------------------
defaults = bytes.fromhex(
    "F0FFFFFF" "FFFFFF00" "FFFF0000" "FF000000" "FFFFFF00" "FF000000" "FF000000" "FF000000"
    "FF000000" "01" "02" "00" "2C01" "6000")
put("configuration", "defaults", defaults)
put("configuration", "defaults_zoom_20", defaults + bytes([20]))
put("configuration", "defaults_half_size", defaults + bytes([0]))
put("configuration", "short_39", defaults[:39])
put("configuration", "cut_inside_a_colour", defaults[:6])
put("configuration", "empty", b"")
put("configuration", "width_255_system_colours",
    b"".join(struct.pack("<i", v) for v in (-16, -5, -1, -2147483648, 0x7FFFFFFF, -16, 0, 1, -20)) +
    bytes([1, 255, 1]) + struct.pack("<HH", 65535, 0) + bytes([3]))
put("configuration", "width_0_components_hidden", defaults[:36] + bytes([0, 0, 1]) + defaults[39:])
