"""The ML-TT code table and the program's code page, for the asset generators.

The table is data/mltt.tsv, the one the program compiles in. ansi_chr is the character that the
program holds a code as (src/core/ansi.h): Windows-1252, with the five codes it leaves undefined
standing for themselves and 0xAD moved off the soft hyphen, which Qt draws as nothing.
"""
import os

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "mltt.tsv")


def ansi_chr(code):
    """The character of code `code` (0-255) in the program's code page."""
    if code == 0xAD:
        return "\ue0ad"
    if code in (0x81, 0x8D, 0x8F, 0x90, 0x9D):
        return chr(code)
    return bytes([code]).decode("cp1252")


def shows():
    """{code: the Unicode text it shows} for every code of the table that shows something other
    than its own character (the blank, digits and punctuation 0x20-0x40 show themselves)."""
    table = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, _, points = line.rstrip("\n").split("\t")
            code = int(code, 16)
            text = "".join(chr(int(p[2:], 16)) for p in points.split())
            if text != ansi_chr(code):
                table[code] = text
    return table
