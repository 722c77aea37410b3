#!/usr/bin/python3
"""Draws every ML-TT code of the table in Vocara ML, both weights, beside what it should show.

    /usr/bin/python3 tools/fontsheet.py [out.png]

Each cell: the code, the Unicode text it stands for shaped in Rachana (grey, for comparison),
then the code drawn in Vocara ML Regular and Bold. For looking at, not for committing.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mkfont  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OURS = [os.path.join(ROOT, "resources", "fonts", f"VocaraML-{w}.ttf") for w in mkfont.WEIGHTS]
RACHANA = os.path.join(mkfont.SOURCE_DIR, "Rachana-Regular.ttf")
LABEL = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

SIZE = 40
CELL_W, CELL_H, COLUMNS = 330, 70, 6


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "fontsheet.png"
    codes = sorted(set(range(0x21, 0x41)) | set(mkfont.SHOWS))
    label = ImageFont.truetype(LABEL, 16)
    reference = ImageFont.truetype(RACHANA, SIZE, layout_engine=ImageFont.Layout.RAQM)
    # No shaping for ours: the program draws a code by its cmap glyph alone.
    ours = [ImageFont.truetype(f, SIZE, layout_engine=ImageFont.Layout.BASIC) for f in OURS]

    rows = (len(codes) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("L", (CELL_W * COLUMNS, CELL_H * rows), 255)
    draw = ImageDraw.Draw(sheet)
    for i, code in enumerate(codes):
        x, y = CELL_W * (i % COLUMNS), CELL_H * (i // COLUMNS)
        draw.rectangle([x, y, x + CELL_W - 1, y + CELL_H - 1], outline=200)
        draw.text((x + 4, y + 4), f"{code:02X}", font=label, fill=0)
        if code in mkfont.DRAWN_AS_THEMSELVES:
            draw.text((x + 4, y + 24), "self", font=label, fill=0)
        shows = mkfont.SHOWS.get(code, chr(code))
        draw.text((x + 40, y + 8), shows, font=reference, fill=150)
        ch = mkfont.ansi_chr(code)
        for k, font in enumerate(ours):
            draw.text((x + 140 + 95 * k, y + 8), ch, font=font, fill=0)
    sheet.save(out)
    print(out)


if __name__ == "__main__":
    main()
