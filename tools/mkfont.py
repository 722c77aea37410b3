#!/usr/bin/python3
"""Generates the program's Malayalam font, Vocara ML, from Debian's Rachana.

Malayalam text in the program is a string of one-byte codes of the ML-TT font; each code is held
as the character ansi::chr(code) of src/core/ansi.h. Vocara ML maps each of those
characters straight to the glyph of what the code shows, so that a plain cmap lookup draws the
text. It substitutes and positions nothing: a shaper then treats the codes as Latin text, never
reorders or re-forms them, and every code keeps a caret stop of its own. The Malayalam characters
that have no code of their own (ൿ, ഩ, the digits, ...) map to Rachana's glyph of the character
alone, each in a place of its own, since the program keeps those in its text as they were typed.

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
from fontTools.ttLib.tables import otTables, ttProgram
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
MALAYALAM_RANGE_BIT = 23  # of OS/2 ulUnicodeRange


def uncoded_malayalam(source_path):
    """The characters of U+0D00-U+0D7F that the source draws and that no code shows on its own.
    The program turns those it can into codes (ഈ as ഇ+ൗ); the others (ൿ, ഩ, ഌ, the vocalic signs,
    the digits, fractions and signs) stay in its text as typed."""
    coded = {text for text in SHOWS.values() if len(text) == 1}
    cmap = TTFont(source_path).getBestCmap()
    return [chr(u) for u in range(0x0D00, 0x0D80) if u in cmap and chr(u) not in coded]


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
    Returns the run in `font`'s glyph ids, the dotted circle as `font`'s own."""
    other = TTFont(other_path)
    other_order, other_set = other.getGlyphOrder(), other.getGlyphSet()
    glyf, hmtx = font["glyf"], font["hmtx"]
    run = []
    for i, (gid, dx, dy, advance) in enumerate(shape(other_path, [text])[0]):
        if other_order[gid] == DOTTED_CIRCLE:
            run.append((font.getGlyphID(DOTTED_CIRCLE), dx, dy, advance))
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


def place(run, order, keep_circle_place):
    """The glyphs of a shaped run but the dotted circle, as (glyph id, x, y), and the run's advance.
    The pen advances over the glyphs kept, and over the circle too if `keep_circle_place`."""
    placed, x = [], 0
    for gid, dx, dy, advance in run:
        circle = order[gid] == DOTTED_CIRCLE
        if not circle:
            placed.append((gid, x + dx, dy))
        if not circle or keep_circle_place:
            x += advance
    return placed, x


def ink_middle(placed, order, glyf):
    """The middle, left to right, of the ink of glyphs placed as place() gives them."""
    xs = []
    for gid, x, _ in placed:
        g = glyf[order[gid]]
        if g.numberOfContours:
            g.recalcBounds(glyf)
            xs += [x + g.xMin, x + g.xMax]
    return (min(xs) + max(xs)) / 2 if xs else 0


def build(source_path, weight, out_path, uncoded, fallback_path=None):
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
    # Each Malayalam code's character draws what the code shows; each uncoded character, itself.
    drawn = [(ansi_chr(c), SHOWS[c], f"0x{c:02X}", f"mltt{c:02X}")
             for c in sorted(SHOWS) if c not in DRAWN_AS_THEMSELVES]
    drawn += [(c, c, f"U+{ord(c):04X}", f"uni{ord(c):04X}.alone") for c in uncoded]
    runs = shape(source_path, [text for _, text, _, _ in drawn])
    notes = []  # what is not a plain glyph of the source
    for (char, text, label, name), run in zip(drawn, runs):
        if any(g[0] == 0 for g in run) and fallback_path:
            run = borrow(font, fallback_path, text, name)
            notes.append(f"{label} {text} borrowed from {os.path.basename(fallback_path)}")
            order = font.getGlyphOrder()
        placed, width = place(run, order, False)
        if not placed or any(gid == 0 for gid, _, _ in placed):
            sys.exit(f"{weight}: {label} ({text}) has no glyph in the source")
        # A sign that Rachana draws over the letter before it, its ink left of the pen, would show
        # nothing at the start of a box: it keeps the place of the circle it was shaped on.
        if ink_middle(placed, order, glyf) < 0:
            placed, width = place(run, order, True)
        if len(placed) == 1 and placed[0][1:] == (0, 0):
            cmap[ord(char)] = order[placed[0][0]]
            continue
        # Several glyphs (or one moved): a composite.
        pen = TTGlyphPen(font.getGlyphSet())
        for gid, x, y in placed:
            pen.addComponent(order[gid], (1, 0, 0, 1, x, y))
        glyph = pen.glyph()
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[name] = (width, glyph.xMin)
        cmap[ord(char)] = name
        notes.append(f"{label} {text} = " + " + ".join(order[g[0]] for g in placed))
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
    set_line_metrics(font, uncoded)
    fit_into_line_box(font, uncoded)
    lay_out_plainly(font)
    # Declare what the cmap now covers (Latin 1 and private use), not Malayalam: its few Malayalam
    # characters are drawn one by one, unshaped, and nothing may take it for a Malayalam font.
    os2 = font["OS/2"]
    os2.setUnicodeRanges(os2.recalcUnicodeRanges(font) - {MALAYALAM_RANGE_BIT})
    os2.ulCodePageRange1 = 1
    os2.ulCodePageRange2 = 0
    font.recalcTimestamp = False  # the same source gives the same file
    font.save(out_path)
    return notes


def fit_into_line_box(font, chars):
    """Moves the glyph of each of `chars` that reaches out of the line box (ഀ and ഻ above it) into
    the codes' ink, so that the boxes sized for the codes show it whole."""
    glyf, hmtx, cmap = font["glyf"], font["hmtx"], font.getBestCmap()
    ascent, foot = font["hhea"].ascent, font["hhea"].descent
    for c in chars:
        name = cmap[ord(c)]
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        if glyph.yMax > ascent:
            dy = ascent - font["head"].unitsPerEm // 16 - glyph.yMax  # the codes' highest ink
        elif glyph.yMin < foot:
            dy = foot - glyph.yMin
        else:
            continue
        pen = TTGlyphPen(font.getGlyphSet())
        pen.addComponent(name, (1, 0, 0, 1, 0, dy))
        fitted = f"uni{ord(c):04X}.fitted"
        glyf[fitted] = pen.glyph()
        glyf[fitted].recalcBounds(glyf)
        hmtx[fitted] = (hmtx[name][0], glyf[fitted].xMin)
        font.setGlyphOrder(glyf.glyphOrder)
        for table in font["cmap"].tables:
            table.cmap[ord(c)] = fitted


def lay_out_plainly(font):
    """Adds a GDEF that declares every glyph a base glyph and a GPOS with nothing in it. Without
    them a shaper takes a combining sign (ഀ, ൢ, ഻) for a mark by its Unicode category and sets it
    over the glyph before it, with no width; with them every character is laid out by its cmap
    glyph and advance alone, as the codes are."""
    gdef = newTable("GDEF")
    gdef.table = otTables.GDEF()
    gdef.table.Version = 0x00010000
    gdef.table.GlyphClassDef = otTables.GlyphClassDef()
    gdef.table.GlyphClassDef.classDefs = {name: 1 for name in font.getGlyphOrder()}
    gdef.table.AttachList = gdef.table.LigCaretList = gdef.table.MarkAttachClassDef = None
    font["GDEF"] = gdef
    gpos = newTable("GPOS")
    gpos.table = otTables.GPOS()
    gpos.table.Version = 0x00010000
    gpos.table.ScriptList = otTables.ScriptList()
    gpos.table.ScriptList.ScriptRecord = []
    gpos.table.FeatureList = otTables.FeatureList()
    gpos.table.FeatureList.FeatureRecord = []
    gpos.table.LookupList = otTables.LookupList()
    gpos.table.LookupList.Lookup = []
    font["GPOS"] = gpos


def set_line_metrics(font, left_out):
    """Makes the line box the codes' ink's own extent, from the foot of the lowest glyph to a
    sixteenth of an em above the highest; the characters `left_out` are not counted, so that they
    leave the line box of code text as it is.

    Rachana's line box leaves room below for stacks of conjuncts deeper than any code here, and
    so sits well below the middle of the ink. The controls that show these codes were sized for
    the ML-TT font, and a caption is centred by its line box: keypad keys only as tall as the
    font's size would cut the tops of the tall signs and chillus off. The headroom covers Qt's
    rounding of the ascent to whole pixels and the anti-aliased edge above the highest point."""
    glyf, cmap = font["glyf"], font.getBestCmap()
    top, foot = 0, 0
    for name in {name for u, name in cmap.items() if chr(u) not in left_out}:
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
    # Both weights map the characters the regular draws: a glyph missing from the bold weight is
    # taken from the regular one.
    uncoded = uncoded_malayalam(sources[0])
    for weight, source in zip(WEIGHTS, sources):
        out = os.path.join(args.out_dir, f"VocaraML-{weight}.ttf")
        notes = build(source, weight, out, uncoded, sources[0] if weight != WEIGHTS[0] else None)
        print(f"{out}: {os.path.getsize(out)} bytes")
        if args.verbose:
            for n in notes:
                print("  " + n)
    with open(os.path.join(args.out_dir, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(licence_text(sources))


if __name__ == "__main__":
    main()
