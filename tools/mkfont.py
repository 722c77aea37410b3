#!/usr/bin/python3
"""Generates the program's Malayalam font, Vocara ML, from Debian's Rachana.

Malayalam text in the program is a string of one-byte codes of the ML-TT font; each code is held
as the character ansi::chr(code) of src/core/ansi.h. Vocara ML maps each of those
characters straight to the glyph of what the code shows, so that a plain cmap lookup draws the
text. It carries no shaping tables and maps no Unicode Malayalam: a shaper then treats the text as
Latin, never reorders or re-forms the codes, and every code keeps a caret stop of its own.

Run with Debian's python3 (python3-fonttools) and hb-shape (libharfbuzz-bin):
    /usr/bin/python3 tools/mkfont.py
It writes resources/fonts/VocaraML-{Regular,Bold}.ttf and resources/fonts/OFL.txt.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

import mlttable
from mlttable import ansi_chr

FAMILY = "Vocara ML"
SOURCE_DIR = "/usr/share/fonts/truetype/malayalam"
LICENCE_SOURCE = "/usr/share/doc/fonts-smc-rachana/copyright"
WEIGHTS = ("Regular", "Bold")

# What each ML-TT code shows; the blank, digits and punctuation 0x20-0x40 stand for themselves,
# and so does every code not listed.
SHOWS = mlttable.shows()

# Entries of the map that look like slips: these codes draw as themselves until the right glyph
# is known. 0xDE: ണ്ധ is no conjunct of the language, and the other maps of ML-TTKarthika give
# ണ്ഡ for it.
DRAWN_AS_THEMSELVES = {0xDE}

DOTTED_CIRCLE = "uni25CC"


def shape(font_path, texts):
    """Glyph runs of each text, shaped one per line by hb-shape: lists of (gid, dx, dy, advance)."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(t + "\n" for t in texts))
        text_file = f.name
    try:
        out = subprocess.run(
            ["hb-shape", "--font-file", font_path, "--text-file", text_file,
             "--output-format=json", "--no-glyph-names"],
            check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(text_file)
    runs = [json.loads(line) for line in out.splitlines() if line.strip()]
    if len(runs) != len(texts):
        sys.exit(f"hb-shape gave {len(runs)} runs for {len(texts)} texts")
    return [[(g["g"], g["dx"], g["dy"], g["ax"]) for g in run] for run in runs]


def borrow(font, other_path, text, name):
    """Copies the glyphs that `text` shapes to in another weight into `font`, outlines only.
    Returns the run in `font`'s glyph ids."""
    other = TTFont(other_path)
    other_order, other_set = other.getGlyphOrder(), other.getGlyphSet()
    glyf, hmtx = font["glyf"], font["hmtx"]
    run = []
    for i, (gid, dx, dy, advance) in enumerate(shape(other_path, [text])[0]):
        if other_order[gid] == DOTTED_CIRCLE:
            continue
        outline = DecomposingRecordingPen(other_set)
        other_set[other_order[gid]].draw(outline)
        pen = TTGlyphPen(None)
        outline.replay(pen)
        glyph = pen.glyph()
        glyph_name = f"{name}.{i}"
        glyf[glyph_name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[glyph_name] = (advance, glyph.xMin)
        font.setGlyphOrder(glyf.glyphOrder)
        run.append((font.getGlyphID(glyph_name), dx, dy, advance))
    return run


def build(source_path, weight, out_path, fallback_path=None):
    font = TTFont(source_path)
    order = font.getGlyphOrder()
    source_cmap = font.getBestCmap()
    glyf, hmtx = font["glyf"], font["hmtx"]

    # Codes that draw as themselves take the source's glyph of their character where it has one;
    # the others are left unmapped, so that they show as missing rather than as something else.
    cmap = {}
    for code in range(0x20, 0x100):
        c = ansi_chr(code)
        if code in SHOWS and code not in DRAWN_AS_THEMSELVES:
            continue
        if ord(c) in source_cmap:
            cmap[ord(c)] = source_cmap[ord(c)]
    malayalam = sorted(c for c in SHOWS if c not in DRAWN_AS_THEMSELVES)
    runs = shape(source_path, [SHOWS[c] for c in malayalam])
    notes = []  # the codes that are not a plain glyph of the source
    for code, run in zip(malayalam, runs):
        kept = [g for g in run if order[g[0]] != DOTTED_CIRCLE]
        if any(g[0] == 0 for g in kept) and fallback_path:
            kept = borrow(font, fallback_path, SHOWS[code], f"mltt{code:02X}")
            notes.append(f"0x{code:02X} {SHOWS[code]} borrowed from {os.path.basename(fallback_path)}")
            order = font.getGlyphOrder()
        if not kept or any(g[0] == 0 for g in kept):
            sys.exit(f"{weight}: 0x{code:02X} ({SHOWS[code]}) has no glyph in the source")
        if len(kept) == 1 and kept[0][1] == 0 and kept[0][2] == 0:
            cmap[ord(ansi_chr(code))] = order[kept[0][0]]
            continue
        # Several glyphs (or one displaced): a composite, the pen advancing over the kept glyphs.
        pen = TTGlyphPen(font.getGlyphSet())
        x = 0
        for gid, dx, dy, advance in kept:
            pen.addComponent(order[gid], (1, 0, 0, 1, x + dx, dy))
            x += advance
        glyph = pen.glyph()
        name = f"mltt{code:02X}"
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[name] = (x, glyph.xMin)
        cmap[ord(ansi_chr(code))] = name
        notes.append(f"0x{code:02X} {SHOWS[code]} = " + " + ".join(order[g[0]] for g in kept))
    font.setGlyphOrder(glyf.glyphOrder)

    for tag in ("GSUB", "GPOS", "GDEF", "DSIG"):
        if tag in font:
            del font[tag]
    # FreeType auto-hints a TrueType font that has no font program, finding the script from the
    # cmap: it would take these glyphs for Latin letters and snap them to Latin heights. A font
    # program that does nothing makes it use the TrueType hinter, which leaves the outlines alone,
    # as they are in Rachana.
    font["fpgm"] = newTable("fpgm")
    font["fpgm"].program = ttProgram.Program()
    font["fpgm"].program.fromAssembly(["PUSHB[ ]", "0", "POP[ ]"])

    tables = []
    for platform, encoding in ((0, 3), (3, 1)):
        t = CmapSubtable.newSubtable(4)
        t.platformID, t.platEncID, t.language = platform, encoding, 0
        t.cmap = dict(cmap)
        tables.append(t)
    font["cmap"].tables = tables

    rename(font, weight)

    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=cmap.keys())
    subsetter.subset(font)
    set_line_metrics(font)
    # Declare what the cmap now covers (Latin 1 and private use), not Malayalam.
    font["OS/2"].recalcUnicodeRanges(font)
    font["OS/2"].ulCodePageRange1 = 1
    font["OS/2"].ulCodePageRange2 = 0
    font.recalcTimestamp = False  # the same source gives the same file
    font.save(out_path)
    return notes


def set_line_metrics(font):
    """Makes the line box the ink's own extent, from the foot of the lowest glyph to a sixteenth
    of an em above the highest.

    Rachana's line box leaves room below for stacks of conjuncts deeper than any code here, and
    so sits well below the middle of the ink. The controls that show these codes were sized for
    the ML-TT font, and a caption is centred by its line box: keypad keys only as tall as the
    font's size would cut the tops of the tall signs and chillus off. The headroom covers Qt's
    rounding of the ascent to whole pixels and the anti-aliased edge above the highest point."""
    glyf, cmap = font["glyf"], font.getBestCmap()
    top, foot = 0, 0
    for name in set(cmap.values()):
        g = glyf[name]
        if g.numberOfContours:
            g.recalcBounds(glyf)
            top, foot = max(top, g.yMax), min(foot, g.yMin)
    top += font["head"].unitsPerEm // 16
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = top, foot, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = top, foot, 0
    os2.usWinAscent, os2.usWinDescent = top, -foot


def rename(font, weight):
    version = font["name"].getDebugName(5) or ""
    names = {
        1: FAMILY,
        3: f"{FAMILY} {weight}: {version}",
        4: f"{FAMILY} {weight}",
        6: f"{FAMILY.replace(' ', '')}-{weight}",
        10: "Rachana's glyphs at the one-byte codes of the ML-TT fonts",
        16: FAMILY,
        18: FAMILY,
    }
    table = font["name"]
    present = {n.nameID for n in table.names}
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
    if 10 not in present:
        table.setName(names[10], 10, 3, 1, 0x409)
        table.setName(names[10], 10, 1, 0, 0)


def licence_text(fonts):
    """The OFL as Debian ships it for Rachana, after the copyright lines of the fonts."""
    text = open(LICENCE_SOURCE, encoding="utf-8").read()
    m = re.search(r"^License: OFL-1\.1\n((?: .*\n?)+)", text, re.M)
    if not m:
        sys.exit(f"no OFL-1.1 licence text in {LICENCE_SOURCE}")
    body = "\n".join("" if l == " ." else l[1:] for l in m.group(1).rstrip("\n").split("\n"))
    head = [f"{FAMILY} is generated from the font Rachana (Debian package fonts-smc-rachana),",
            "and is under the licence of Rachana.", ""]
    for f in fonts:
        name = TTFont(f)["name"]
        head += [f"{name.getDebugName(4)}: {name.getDebugName(0)}", ""]
    head += ["This Font Software is licensed under the SIL Open Font License, Version 1.1.",
             "(Rachana Regular is offered under the GPL-3.0+ with font exception or the OFL-1.1;",
             f"{FAMILY} takes it under the OFL-1.1.)", "",
             "-----------------------------------------------------------",
             "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007",
             "-----------------------------------------------------------", ""]
    return "\n".join(head) + "\n" + body + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", default=SOURCE_DIR, help="where Rachana-*.ttf are")
    parser.add_argument("--out-dir", default=os.path.join(root, "resources", "fonts"))
    parser.add_argument("-v", "--verbose", action="store_true", help="list the composite and borrowed glyphs")
    args = parser.parse_args()

    os.makedirs(args.out_dir, exist_ok=True)
    sources = [os.path.join(args.source_dir, f"Rachana-{w}.ttf") for w in WEIGHTS]
    for weight, source in zip(WEIGHTS, sources):
        out = os.path.join(args.out_dir, f"VocaraML-{weight}.ttf")
        # A glyph missing from the bold weight is taken from the regular one.
        notes = build(source, weight, out, sources[0] if weight != WEIGHTS[0] else None)
        print(f"{out}: {os.path.getsize(out)} bytes")
        if args.verbose:
            for n in notes:
                print("  " + n)
    with open(os.path.join(args.out_dir, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(licence_text(sources))


if __name__ == "__main__":
    main()
