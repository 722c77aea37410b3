#!/usr/bin/python3
"""Draws the windows' pictures, icons and movies into resources/.

    /usr/bin/python3 tools/mkmedia.py [NAME ...]

With no NAME every file is written; a NAME (e.g. "animation", "help") writes only that one.
Everything is drawn here from shapes and fonts, with fixed seeds, so a run gives the same bytes
again. Malayalam is drawn in the program's own font, resources/fonts/VocaraML-*.ttf, which maps
each ML-TT code to the character the program holds it as (tools/mlttable.py).
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from mlttable import ansi_chr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
ML_FONTS = os.path.join(RES, "fonts")

# Colours shared by the pictures.
NAVY = (18, 46, 86)
INK = (28, 34, 48)
TEAL = (22, 118, 134)
PAGE = (253, 249, 238)
PAGE_SHADE = (226, 218, 198)
COVER = (164, 44, 56)
COVER_DARK = (112, 26, 38)
GOLD = (244, 200, 96)
CYAN_FACE = (192, 255, 255)   # the picture buttons' face on the main window
GREY_FACE = (239, 239, 239)   # the system's button face
SEE_THROUGH = (192, 192, 192)  # the pronunciation picture's colour that the program leaves out


def sans(size, bold=False):
    return ImageFont.truetype(DEJAVU + ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def serif(size, bold=False):
    return ImageFont.truetype(DEJAVU + ("DejaVuSerif-Bold.ttf" if bold else "DejaVuSerif.ttf"), size)


def ml(size, bold=True):
    path = os.path.join(ML_FONTS, "VocaraML-Bold.ttf" if bold else "VocaraML-Regular.ttf")
    if not os.path.exists(path):
        sys.exit("mkmedia: %s is missing; generate the Malayalam font first" % os.path.relpath(path, ROOT))
    # Plain layout: every ML-TT code is one glyph, drawn in the order stored.
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def mltt(*codes):
    """The text whose characters are these ML-TT codes, as the Malayalam font expects it."""
    return "".join(ansi_chr(c) for c in codes)


# Malayalam words, in ML-TT codes (visual order: a vowel sign drawn before its consonant comes first).
ML_MALAYALAM = mltt(0x61, 0x65, 0x62, 0x6D, 0x66, 0x77)  # മലയാളം
WORD_PAIRS = [
    ("Water", mltt(0x73, 0x68, 0xC5, 0x77)),         # വെള്ളം
    ("Sun", mltt(0x6B, 0x71, 0x63, 0x79, 0xB3)),     # സൂര്യൻ
    ("Moon", mltt(0x4E, 0x7B, 0xB5, 0xB3)),          # ചന്ദ്രൻ: the ra sign stands before its conjunct
    ("Flower", mltt(0x5D, 0x71, 0x68, 0x76)),        # പൂവ്
    ("Tree", mltt(0x61, 0x63, 0x77)),                # മരം
    ("Home", mltt(0x68, 0x6F, 0x53, 0x76)),          # വീട്
    ("Light", mltt(0x73, 0x68, 0x66, 0x6E, 0xA8, 0x77)),  # വെളിച്ചം
]


# ---------------------------------------------------------------- helpers

def out(rel):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, rel):
    img = img.convert("RGB")
    img.save(out(rel), "PNG", optimize=True)
    report(rel)


def save_jpeg(img, rel, quality=80, subsampling=2):
    img.convert("RGB").save(out(rel), "JPEG", quality=quality, optimize=True, subsampling=subsampling)
    report(rel)


# Every file's size in pixels, as the windows place them.
SIZES = {
    "app/icon.png": (73, 79), "dialog/icon.png": (72, 72),
    "form1/keypad.png": (120, 28), "form1/pronunciation.png": (145, 28), "form1/about.png": (84, 28),
    "form1/help.png": (84, 28), "form1/backdrop.png": (383, 600), "form1/animation.webp": (396, 272),
    "form1/panel.webp": (396, 302), "form3/about.webp": (800, 600), "form3/close.png": (72, 36),
    "form3/launch.png": (144, 36), "form2/launch.jpg": (1800, 1200), "form4/help.jpg": (828, 612),
    "frmlanguage/background.jpg": (746, 498), "frmlanguage/key85.png": (31, 19),
    "frmlanguage/key86.png": (19, 23), "frmlanguage/key87.png": (32, 25), "frmlanguage/key88.png": (33, 23),
}


def report(rel):
    path = os.path.join(RES, rel)
    with Image.open(path) as im:
        assert im.size == SIZES[rel], "%s is %dx%d" % (rel, im.width, im.height)
        frames = getattr(im, "n_frames", 1)
        print("%-28s %4dx%-4d %-4s %3d frame(s) %8d bytes" % (rel, im.width, im.height, im.mode, frames,
                                                             os.path.getsize(path)))


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def ramp(f, start, length):
    """0 before `start`, rising smoothly to 1 over `length` frames."""
    return smooth((f - start) / float(length))


def vgradient(size, stops):
    """A vertical gradient through (position 0..1, colour) stops."""
    w, h = size
    col = Image.new("RGB", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                px[0, y] = mix(c0, c1, (t - p0) / max(1e-9, p1 - p0))
                break
    return col.resize((w, h))


def radial_glow(size, centre, radius, colour, strength):
    """A soft round light as an RGBA layer."""
    w, h = size
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    cx, cy = centre
    steps = 24
    for i in range(steps, 0, -1):
        r = radius * i / steps
        a = int(255 * strength * (1 - i / steps) ** 1.6)
        d.ellipse((cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), fill=a)
    layer = layer.filter(ImageFilter.GaussianBlur(radius / 10))
    glow = Image.new("RGBA", (w, h), colour + (0,))
    glow.putalpha(layer)
    return glow


def text_size(font, text):
    x0, y0, x1, y1 = font.getbbox(text)
    return x1 - x0, y1 - y0






def bezier(p0, p1, p2, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        pts.append((x, y))
    return pts




# ---------------------------------------------------------------- the open book

def page_shapes(cx, top, half, height, dip):
    """The two pages of an open book as polygons: the top edges dip towards the spine."""
    left = (bezier((cx, top + dip), (cx - half * 0.45, top - dip * 0.25), (cx - half, top))
            + bezier((cx - half, top + height), (cx - half * 0.45, top + height - dip * 0.25),
                     (cx, top + height + dip)))
    right = [(2 * cx - x, y) for x, y in left]
    return left, right


def paint_book(d, cx, top, half, height, dip, k=1, cover=COVER, page=PAGE, lines=0, outline=None):
    """An open book seen from the front: cover, page block, two pages and a spine shadow."""
    S = lambda pts: [(x * k, y * k) for x, y in pts]
    cl, cr = page_shapes(cx, top + height * 0.08, half * 1.07, height, dip)
    d.polygon(S(cl + cr[::-1]), fill=cover)
    # the page block: a few paler edges under each page
    for i in (3, 2, 1):
        off = height * 0.018 * i
        l, r = page_shapes(cx, top + off, half * (1 + 0.012 * i), height, dip)
        d.polygon(S(l), fill=mix(page, PAGE_SHADE, 0.5 + 0.15 * i))
        d.polygon(S(r), fill=mix(page, PAGE_SHADE, 0.5 + 0.15 * i))
    l, r = page_shapes(cx, top, half, height, dip)
    d.polygon(S(l), fill=page)
    d.polygon(S(r), fill=page)
    if outline:
        d.line(S(l + l[:1]), fill=outline, width=max(1, k))
        d.line(S(r + r[:1]), fill=outline, width=max(1, k))
    # the gutter
    gw = half * 0.07
    for i in range(6):
        t = i / 6
        d.line(S([(cx - gw * (1 - t), top + dip), (cx - gw * (1 - t), top + height + dip * 0.9)]),
               fill=mix(page, PAGE_SHADE, t), width=max(1, int(k * gw / 6) + 1))
        d.line(S([(cx + gw * (1 - t), top + dip), (cx + gw * (1 - t), top + height + dip * 0.9)]),
               fill=mix(page, PAGE_SHADE, t), width=max(1, int(k * gw / 6) + 1))
    d.line(S([(cx, top + dip), (cx, top + height + dip)]), fill=PAGE_SHADE, width=max(1, k))
    # faint lines of print
    for i in range(lines):
        y = top + height * (0.62 + 0.09 * i)
        for side in (-1, 1):
            x0 = cx + side * half * 0.16
            x1 = cx + side * half * (0.86 - 0.12 * (i % 2))
            d.line(S([(x0, y + dip * 0.3), (x1, y)]), fill=mix(page, (150, 150, 160), 0.45),
                   width=max(1, int(k * height * 0.018)))


def ml_text(draw, xy, text, font, fill, anchor="mm"):
    """Malayalam text in the program's font."""
    draw.text(xy, text, font=font, fill=fill, anchor=anchor)


def ml_fit(text, box_w, box_h, start, bold=True):
    """The largest size up to `start` at which `text` fits the box; the font at that size."""
    size = start
    while size > 6:
        f = ml(size, bold)
        w, h = text_size(f, text)
        if w <= box_w and h <= box_h:
            return f
        size -= 1
    return ml(size, bold)


# ---------------------------------------------------------------- icons

def icon_art(w, h, k=8):
    """The program's icon: an open book with an English and a Malayalam letter on its pages."""
    bg = vgradient((w * k, h * k), [(0, (44, 156, 170)), (1, (12, 74, 108))]).convert("RGBA")
    bg.alpha_composite(radial_glow((w * k, h * k), (w * k / 2, h * k * 0.52), w * k * 0.55,
                                   (255, 250, 220), 0.55))
    d = ImageDraw.Draw(bg)
    cx = w / 2
    half, height, dip = w * 0.40, h * 0.44, h * 0.055
    top = h * 0.30
    paint_book(d, cx, top, half, height, dip, k)
    # a thin gold band along the bottom, like a ribbon marker
    d.polygon([(x * k, y * k) for x, y in [(cx + half * 0.55, top + height + dip * 0.5),
                                           (cx + half * 0.70, top + height + dip * 0.4),
                                           (cx + half * 0.70, top + height + h * 0.14),
                                           (cx + half * 0.625, top + height + h * 0.11),
                                           (cx + half * 0.55, top + height + h * 0.14)]], fill=GOLD)
    img = bg.resize((w, h), Image.LANCZOS).convert("RGB")
    d = ImageDraw.Draw(img)
    lf = serif(int(round(h * 0.27)), True)
    d.text((cx - half * 0.50, top + height * 0.50), "A", font=lf, fill=NAVY, anchor="mm")
    mf = ml_fit(mltt(0x41), half * 0.88, height * 0.75, int(round(h * 0.34)))
    ml_text(d, (cx + half * 0.50, top + height * 0.52), mltt(0x41), mf, COVER)
    return img


def make_icon():
    save_png(icon_art(73, 79), "app/icon.png")


def make_dialog_icon():
    """The catalogue window's icon: a product box with a list card beside it."""
    w = h = 72
    k = 8

    def paint(d, k, img):
        S = lambda pts: [(x * k, y * k) for x, y in pts]
        # the list card behind
        d.rounded_rectangle(S([(30, 8), (64, 52)])[0] + S([(64, 52)])[0], radius=4 * k, fill=PAGE,
                            outline=(120, 140, 150), width=k)
        for i in range(5):
            y = 16 + i * 7
            d.ellipse(S([(35, y - 1.6), (38.2, y + 1.6)])[0] + S([(38.2, y + 1.6)])[0], fill=TEAL)
            d.line(S([(41, y), (59 - (i % 2) * 5, y)]), fill=(110, 120, 130), width=int(1.6 * k))
        # the box, seen from a corner
        top = [(8, 36), (26, 28), (44, 36), (26, 44)]
        leftf = [(8, 36), (26, 44), (26, 66), (8, 58)]
        rightf = [(26, 44), (44, 36), (44, 58), (26, 66)]
        d.polygon(S(top), fill=(236, 196, 120))
        d.polygon(S(leftf), fill=(204, 150, 76))
        d.polygon(S(rightf), fill=(178, 122, 56))
        for poly in (top, leftf, rightf):
            d.line(S(poly + poly[:1]), fill=(96, 62, 30), width=int(1.2 * k), joint="curve")
        # packing tape and a label
        d.line(S([(17, 32), (35, 40)]), fill=(250, 232, 180), width=int(3 * k))
        d.polygon(S([(30, 50), (40, 45.5), (40, 53.5), (30, 58)]), fill=PAGE)

    bg = vgradient((w * k, h * k), [(0, (44, 156, 170)), (1, (12, 74, 108))]).convert("RGBA")
    paint(ImageDraw.Draw(bg), k, bg)
    save_png(bg.resize((w, h), Image.LANCZOS), "dialog/icon.png")


# ---------------------------------------------------------------- picture buttons

def glyph_keyboard(d, k, x, y, w, h, ink):
    d.rounded_rectangle((x * k, y * k, (x + w) * k, (y + h) * k), radius=2 * k, outline=ink, width=int(1.3 * k),
                        fill=(255, 255, 255))
    kw = (w - 3) / 5.0
    for row in range(2):
        for col in range(5):
            kx = x + 1.5 + col * kw
            ky = y + 2 + row * 3.2
            d.rectangle((kx * k + k * 0.4, ky * k, (kx + kw) * k - k * 0.4, (ky + 2.0) * k), fill=ink)
    d.rectangle(((x + 1.5 + kw) * k, (y + h - 3.6) * k, (x + w - 1.5 - kw) * k, (y + h - 1.8) * k), fill=ink)


def glyph_speaker(d, k, x, y, h, ink):
    S = lambda pts: [(px * k, py * k) for px, py in pts]
    m = y + h / 2
    d.polygon(S([(x, m - 2.6), (x + 3.2, m - 2.6), (x + 7.5, m - 6.5), (x + 7.5, m + 6.5), (x + 3.2, m + 2.6),
                 (x, m + 2.6)]), fill=ink)
    for i, r in enumerate((4.0, 7.0)):
        d.arc(((x + 6.5 - r) * k, (m - r) * k, (x + 6.5 + r) * k, (m + r) * k), -50, 50, fill=ink,
              width=int(1.4 * k))


def glyph_circled(d, k, cx, cy, r, ink, mark, face):
    d.ellipse(((cx - r) * k, (cy - r) * k, (cx + r) * k, (cy + r) * k), fill=ink)
    f = sans(int(r * 1.5 * k), True)
    d.text((cx * k, cy * k + k * 0.3), mark, font=f, fill=face, anchor="mm")


def button_picture(size, face, glyph, glyph_w, word, ink=NAVY, k=6, font_size=12):
    """A glyph and a word side by side, centred on the button's own face colour."""
    w, h = size
    f = sans(font_size, True)
    tw, _ = text_size(f, word)
    gap = 4
    x0 = (w - (glyph_w + gap + tw)) / 2.0
    big = Image.new("RGB", (w * k, h * k), face)
    glyph(ImageDraw.Draw(big), k, x0)
    img = big.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    d.text((round(x0 + glyph_w + gap), h / 2 + 0.5), word, font=f, fill=ink, anchor="lm")
    return img


def button_pictures():
    """The main window's four picture buttons, by file name."""
    # The buttons are smaller than their pictures, which they show centred, so what matters sits
    # in the middle; the rest is plain face colour.
    ink = NAVY
    pics = {}
    pics["keypad"] = button_picture((120, 28), CYAN_FACE, lambda d, k, x: glyph_keyboard(d, k, x, 8, 19, 12, ink),
                                    19, "Keypad")
    # Drawn on the cyan face, so the edges of the letters blend into it; then the face itself
    # becomes the grey that the program leaves out, and the button's own face shows there.
    img = button_picture((145, 28), CYAN_FACE, lambda d, k, x: glyph_speaker(d, k, x, 7.5, 13, ink), 17,
                         "Pronunciation")
    px = img.load()
    for y in range(img.height):
        for x in range(img.width):
            p = px[x, y]
            if p == CYAN_FACE:
                px[x, y] = SEE_THROUGH
            elif p == SEE_THROUGH:
                px[x, y] = (193, 192, 192)
    # no edge pixel so close to the grey that it would read as a grey fringe
    assert all(p == SEE_THROUGH or max(abs(c - 192) for c in p) > 12 for p in img.getdata())
    pics["pronunciation"] = img
    pics["about"] = button_picture((84, 28), CYAN_FACE,
                                   lambda d, k, x: glyph_circled(d, k, x + 7, 14, 7, ink, "i", CYAN_FACE), 14, "About")
    pics["help"] = button_picture((84, 28), GREY_FACE,
                                  lambda d, k, x: glyph_circled(d, k, x + 7, 14, 7, ink, "?", GREY_FACE), 14, "Help")
    return pics


def make_buttons():
    for name, img in button_pictures().items():
        save_png(img, "form1/%s.png" % name)


# ---------------------------------------------------------------- backdrops

def make_backdrop():
    """The panes' backdrop: pale cyan, a little deeper towards the foot, with soft waves and the
    faint shape of an open book; light enough for black text on it."""
    w, h = 383, 600
    k = 2
    img = vgradient((w * k, h * k), [(0, (226, 255, 255)), (0.55, (204, 250, 252)), (1, (184, 238, 244))])
    img = img.convert("RGBA")
    waves = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(waves)
    for i in range(7):
        base = h * (0.50 + 0.075 * i)
        amp = 10 + 3 * i
        phase = i * 0.9
        pts = [(x * k, (base + amp * math.sin(x / w * 2 * math.pi * 0.9 + phase)) * k) for x in range(-4, w + 5, 3)]
        colour = (255, 255, 255, 60) if i % 2 == 0 else (120, 200, 214, 22)
        d.line(pts, fill=colour, width=int(2.2 * k), joint="curve")
    waves = waves.filter(ImageFilter.GaussianBlur(1.2 * k))
    img.alpha_composite(waves)
    # the book, only just there
    mark = Image.new("RGBA", img.size, (0, 0, 0, 0))
    md = ImageDraw.Draw(mark)
    paint_book(md, w / 2, h * 0.26, w * 0.30, h * 0.17, h * 0.025, k, cover=(90, 190, 210), lines=3)
    mark.putalpha(mark.getchannel("A").point(lambda a: a * 16 // 100))
    img.alpha_composite(mark.filter(ImageFilter.GaussianBlur(0.6 * k)))
    save_png(img.resize((w, h), Image.LANCZOS), "form1/backdrop.png")


# ---------------------------------------------------------------- the main window's movies

STAGE_EDGE = (16, 44, 82)  # the colour at a movie's edges, which also fills the player around it


def stage_background(w, h, centre, radius):
    """Deep blue at the edges with a soft teal light in the middle."""
    img = Image.new("RGBA", (w, h), STAGE_EDGE + (255,))
    img.alpha_composite(radial_glow((w, h), centre, radius, (44, 138, 156), 1.0))
    img.alpha_composite(radial_glow((w, h), (centre[0], centre[1] + radius * 0.1), radius * 0.55,
                                    (120, 200, 200), 0.35))
    return img


def frame_durations(n, rate):
    """Whole-millisecond durations whose running total stays on the exact beat: 83, 83, 84, ..."""
    return [int((i + 1) * 1000 // rate) - int(i * 1000 // rate) for i in range(n)]


def save_webp_movie(frames, rel, durations, background):
    # Lossless: each frame stores only the part that changed, and lossy frames would leave faint
    # trails where the turning leaf has been.
    frames[0].save(out(rel), "WEBP", save_all=True, append_images=frames[1:], duration=durations, loop=0,
                   lossless=True, quality=50, method=4, background=background + (255,), minimize_size=True)
    report(rel)


def check_movie(rel, n, durations):
    """The movie as stored: its frame count, each frame's duration, and endless looping."""
    with Image.open(os.path.join(RES, rel)) as im:
        assert im.n_frames == n, "%s: %d frames, not %d" % (rel, im.n_frames, n)
        assert im.info.get("loop") == 0, "%s: loop %r" % (rel, im.info.get("loop"))
        got = []
        for i in range(n):
            im.seek(i)
            im.load()
            got.append(im.info["duration"])
        assert got == list(durations), "%s: durations differ" % rel
        print("%-28s checked: %d frames, %d ms in all, looping" % (rel, n, sum(got)))


class BookSprites:
    """The book's parts, drawn once: the right half that stays, the leaf that turns (its cover
    outside, its page inside), and the whole book open."""

    def __init__(self, size, cx, top, half, height, dip, k=4):
        self.size, self.cx, self.top, self.half, self.height, self.dip = size, cx, top, half, height, dip
        w, h = size
        self.open = self._paint(k, lambda d: paint_book(d, cx / 1, top, half, height, dip, k, lines=3))
        left_mask = Image.new("L", size, 0)
        ImageDraw.Draw(left_mask).rectangle((0, 0, int(cx), h), fill=255)
        self.left = Image.new("RGBA", size, (0, 0, 0, 0))
        self.left.paste(self.open, (0, 0), left_mask)
        self.right = Image.new("RGBA", size, (0, 0, 0, 0))
        right_mask = Image.new("L", size, 0)
        ImageDraw.Draw(right_mask).rectangle((int(cx), 0, w, h), fill=255)
        self.right.paste(self.open, (0, 0), right_mask)
        self.cover = self._paint(k, self._paint_cover)
        ImageDraw.Draw(self.cover).text((cx + half * 0.56, top + height * 0.5), "Vocara", font=serif(17, True),
                                        fill=GOLD, anchor="mm")

    def _paint(self, k, fn):
        w, h = self.size
        big = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
        self._k = k
        fn(ImageDraw.Draw(big))
        return big.resize((w, h), Image.LANCZOS)

    def _paint_cover(self, d):
        k, cx, top, half, height, dip = self._k, self.cx, self.top, self.half, self.height, self.dip
        S = lambda pts: [(x * k, y * k) for x, y in pts]
        _, r = page_shapes(cx, top - height * 0.02, half * 1.07, height * 1.12, dip)
        d.polygon(S(r), fill=COVER)
        _, inner = page_shapes(cx + half * 0.12, top + height * 0.14, half * 0.82, height * 0.82, dip * 0.8)
        d.line(S(inner + inner[:1]), fill=GOLD, width=int(1.3 * k))
        d.line(S([(cx + half * 0.05, top + dip), (cx + half * 0.05, top + height * 1.06 + dip)]), fill=COVER_DARK,
               width=int(3 * k))

    def leaf(self, theta, lift):
        """The turning leaf at angle theta (0 closed on the right, pi open on the left)."""
        c, s = math.cos(theta), math.sin(theta)
        if abs(c) < 0.03:
            return None
        src = self.cover if c > 0 else self.left
        cx, half = self.cx, self.half
        # output (x, y) takes input (cx + (x - cx) / |c|, y + lift * s * |x - cx| / (|c| * half)): the leaf
        # narrows towards the spine, and its far edge rises as it stands up
        a, b, e = 1.0 / abs(c), 0.0, cx - cx / abs(c)
        g = lift * s / (abs(c) * half)
        sign = 1.0 if c > 0 else -1.0  # |x - cx| is (x - cx) * sign on the leaf's side
        dcoef, ecoef, fcoef = g * sign, 1.0, -g * sign * cx
        return src.transform(self.size, Image.AFFINE, (a, b, e, dcoef, ecoef, fcoef), resample=Image.BICUBIC)


def make_animation():
    """The main window's animation: a book opens under the name, English and Malayalam words show
    on its pages pair by pair, letters drift up from it, and it closes again for the next round."""
    W, H = 396, 272
    F, RATE = 319, 12
    cx = W / 2
    bg = stage_background(W, H, (cx, 180), 250)
    title_f = serif(40, True)
    sub_f = sans(15)
    en_f = serif(22, True)
    ml_f = ml(27)
    head_f = sans(9, True)
    ml_head_f = ml(13)
    particle_en = sans(11, True)
    particle_ml = ml(14)

    def shadow(o):
        """The book's shadow, reaching left as the book opens."""
        mask = Image.new("L", (W, H), 0)
        ImageDraw.Draw(mask).ellipse((cx - 8 - 122 * o, 230, cx + 130, 260), fill=110)
        shade = Image.new("RGBA", (W, H), (6, 18, 36, 0))
        shade.putalpha(mask.filter(ImageFilter.GaussianBlur(8)))
        return shade

    d = ImageDraw.Draw(bg)
    d.text((cx, 19), "Vocara", font=title_f, fill=GOLD, anchor="mt")

    book = BookSprites((W, H), cx, 124, 112, 104, 11)
    # the pages' heads, on the sprites so they turn with the leaf
    for sprite, x, text, font in ((book.left, cx - 58, "ENGLISH", head_f), (book.right, cx + 58, None, ml_head_f)):
        sd = ImageDraw.Draw(sprite)
        if text:
            sd.text((x, 138), text, font=font, fill=(120, 128, 140), anchor="mm")
        else:
            ml_text(sd, (x, 139), ML_MALAYALAM, font, (150, 110, 110))
    opened = bg.copy()
    opened.alpha_composite(shadow(1))
    opened.alpha_composite(book.right)
    opened.alpha_composite(book.left)

    subtitle = "English \u21c4 Malayalam"
    sub_w = sub_f.getlength(subtitle)
    sub_x0 = cx - sub_w / 2
    sub_y = 66

    rnd = random.Random(9)
    letters_en = "abcdefghiklmnoprstuvwy"
    letters_ml = [mltt(c) for c in (0x41, 0x42, 0x43, 0x49, 0x4B, 0x4E, 0x53, 0x58, 0x5C, 0x5D, 0x61, 0x62, 0x63,
                                    0x65, 0x68, 0x6B)]
    particles = []
    for i in range(10):
        is_ml = i % 2 == 1
        particles.append({
            "text": rnd.choice(letters_ml) if is_ml else rnd.choice(letters_en),
            "font": particle_ml if is_ml else particle_en,
            "x": rnd.uniform(96, 300),
            "sway": rnd.uniform(4, 12),
            "cycles": rnd.choice((4, 5, 6)),  # whole rounds per loop, so the loop joins up
            "phase": rnd.random(),
            "colour": (255, 236, 170) if is_ml else (214, 246, 250),
        })

    OPEN0, OPEN_LEN = 10, 26
    CLOSE0, CLOSE_LEN = 288, 26
    SUB0, SUB_OUT = 36, 282
    PAIRS0, PAIR_LEN = 66, 30

    def openness(f):
        if f < CLOSE0:
            return ramp(f, OPEN0, OPEN_LEN)
        return 1 - ramp(f, CLOSE0, CLOSE_LEN)

    frames = []
    for f in range(F):
        o = openness(f)
        if o >= 1:
            img = opened.copy()
        else:
            img = bg.copy()
            img.alpha_composite(shadow(o))
            img.alpha_composite(book.right)
            theta = math.pi * o
            leaf = book.leaf(theta, 34)
            if leaf is not None:
                img.alpha_composite(leaf)
        # the subtitle, letter by letter
        fade_out = 1 - ramp(f, SUB_OUT, 12)
        if f >= SUB0 and fade_out > 0:
            layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
            ld = ImageDraw.Draw(layer)
            for i, ch in enumerate(subtitle):
                t = ramp(f, SUB0 + i * 1.2, 8)
                if t <= 0 or ch == " ":
                    continue
                x = sub_x0 + sub_f.getlength(subtitle[:i])
                ld.text((x, sub_y + 6 * (1 - t)), ch, font=sub_f, fill=(214, 244, 248, int(255 * t * fade_out)))
            img.alpha_composite(layer)
        # the word pair on the pages
        if o >= 1 and PAIRS0 <= f < PAIRS0 + PAIR_LEN * len(WORD_PAIRS):
            n, g = divmod(f - PAIRS0, PAIR_LEN)
            en, mal = WORD_PAIRS[n]
            a_en = ramp(g, 0, 6) * (1 - ramp(g, 24, 6))
            a_ml = ramp(g, 5, 6) * (1 - ramp(g, 24, 6))
            layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
            ld = ImageDraw.Draw(layer)
            ld.text((cx - 58, 170), en, font=en_f, fill=NAVY + (int(255 * a_en),), anchor="mm")
            ml_text(ld, (cx + 58, 171), mal, ml_f, (150, 28, 40, int(255 * a_ml)))
            img.alpha_composite(layer)
        # letters drifting up from the open book
        if True:
            layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
            ld = ImageDraw.Draw(layer)
            for p in particles:
                life = (f / F * p["cycles"] + p["phase"]) % 1.0
                y = 128 - 40 * life
                x = p["x"] + p["sway"] * math.sin(2 * math.pi * life + p["phase"] * 6)
                a = math.sin(math.pi * life) ** 2 * (0.35 + 0.4 * o)
                a = round(a * 10) / 10.0  # in steps, so a letter changes only now and then
                if a > 0.02:
                    ld.text((round(x), round(y)), p["text"], font=p["font"], fill=p["colour"] + (int(255 * a),),
                            anchor="mm")
            img.alpha_composite(layer)
        frames.append(img.convert("RGB"))

    durations = frame_durations(F, RATE)
    save_webp_movie(frames, "form1/animation.webp", durations, STAGE_EDGE)
    check_movie("form1/animation.webp", F, durations)


def paint_arrows(d, k, x0, x1, y, colour, width=3, head=8):
    """A pair of arrows, one each way, as in a two-way dictionary."""
    for dy, left_to_right in ((-head * 0.7, True), (head * 0.7, False)):
        yy = y + dy
        d.line(((x0 * k, yy * k), (x1 * k, yy * k)), fill=colour, width=int(width * k))
        if left_to_right:
            tip = [(x1 + 1, yy), (x1 - head, yy - head * 0.75), (x1 - head, yy + head * 0.75)]
        else:
            tip = [(x0 - 1, yy), (x0 + head, yy - head * 0.75), (x0 + head, yy + head * 0.75)]
        d.polygon([(x * k, y_ * k) for x, y_ in tip], fill=colour)


def letter_card(d, k, cx, cy, size, face=PAGE, edge=(210, 196, 160)):
    r = size / 2
    d.rounded_rectangle(((cx - r) * k, (cy - r) * k, (cx + r) * k, (cy + r) * k), radius=size * 0.18 * k, fill=face,
                        outline=edge, width=int(2 * k))


def make_panel():
    """The still panel under the animation: the product's name, version and what it does."""
    W, H = 396, 302
    k = 4
    cx = W / 2
    img = stage_background(W * k, H * k, (cx * k, 170 * k), 260 * k)
    d = ImageDraw.Draw(img)
    letter_card(d, k, 112, 176, 66)
    letter_card(d, k, 284, 176, 66)
    paint_arrows(d, k, 160, 236, 176, GOLD, 3, 9)
    d.rounded_rectangle(((cx - 38) * k, 108 * k, (cx + 38) * k, 130 * k), radius=11 * k, outline=GOLD,
                        width=int(1.5 * k))
    img = img.resize((W, H), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    spaced = " ".join("VELTRANA")
    d.text((cx, 14), spaced, font=sans(12, True), fill=(150, 214, 226), anchor="mt")
    d.text((cx, 30), "Vocara", font=serif(46, True), fill=GOLD, anchor="mt")
    d.text((cx, 86), "English Malayalam", font=sans(16), fill=(226, 246, 248), anchor="mt")
    d.text((cx, 119), "Ver 3.0", font=sans(13, True), fill=GOLD, anchor="mm")
    d.text((112, 177), "A", font=serif(40, True), fill=NAVY, anchor="mm")
    ml_text(d, (284, 178), mltt(0x41), ml(44), COVER)
    tag = sans(13)
    d.text((cx, 236), "Look up English words in Malayalam,", font=tag, fill=(214, 240, 244), anchor="mt")
    d.text((cx, 255), "and Malayalam words in English.", font=tag, fill=(214, 240, 244), anchor="mt")
    img.convert("RGB").save(out("form1/panel.webp"), "WEBP", lossless=True, quality=80, method=6)
    report("form1/panel.webp")


# ---------------------------------------------------------------- the About window

def wrap(text, font, width):
    """Lines of `text` no wider than `width` in `font`."""
    lines, line = [], ""
    for word in text.split():
        trial = word if not line else line + " " + word
        if font.getlength(trial) <= width:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def make_about():
    """The About page. Shown scaled into the About window with the two buttons over its lower
    middle (about x 300-580, y 520-580 here), so that part stays plain."""
    W, H = 800, 600
    k = 3
    img = vgradient((W * k, H * k), [(0, (246, 253, 253)), (1, (212, 242, 246))]).convert("RGBA")
    header = stage_background(W * k, 170 * k, (400 * k, 120 * k), 520 * k)
    img.alpha_composite(header, (0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 170 * k, W * k, 175 * k), fill=GOLD)
    paint_book(d, 112, 52, 64, 62, 8, k)
    # a quiet open book in the lower right corner
    mark = Image.new("RGBA", img.size, (0, 0, 0, 0))
    paint_book(ImageDraw.Draw(mark), 712, 480, 62, 58, 7, k, cover=(90, 180, 200), lines=3)
    mark.putalpha(mark.getchannel("A").point(lambda a: a * 22 // 100))
    img.alpha_composite(mark)
    img = img.resize((W, H), Image.LANCZOS).convert("RGB")
    d = ImageDraw.Draw(img)
    d.text((80, 82), "A", font=serif(34, True), fill=NAVY, anchor="mm")
    ml_text(d, (145, 84), mltt(0x41), ml_fit(mltt(0x41), 50, 40, 50), COVER)
    d.text((214, 26), "Vocara", font=serif(66, True), fill=GOLD, anchor="la")
    d.text((218, 114), "Veltrana English Malayalam Vocara Ver- 3.0", font=sans(21), fill=(220, 244, 248), anchor="la")

    body = sans(19)
    y = 204
    d.text((60, y), "An English\u2013Malayalam lexicon for the desktop.", font=sans(21, True), fill=NAVY)
    y += 44
    points = [
        ("English to Malayalam:", "type an English word, or its beginning, and choose one of the words "
         "listed to see its Malayalam meanings and how it is pronounced."),
        ("Malayalam to English:", "type a Malayalam word, or compose it on the on-screen keypad, to list "
         "every English word with that meaning."),
    ]
    for head, text in points:
        d.ellipse((62, y + 8, 71, y + 17), fill=TEAL)
        lines = wrap(head + " " + text, body, 640)
        for i, line in enumerate(lines):
            if i == 0:
                d.text((84, y), head, font=sans(19, True), fill=INK)
                d.text((84 + sans(19, True).getlength(head + " "), y), line[len(head) + 1:], font=body, fill=INK)
            else:
                d.text((84, y), line, font=body, fill=INK)
            y += 28
        y += 12
    d.text((60, y + 4), "Product Launch shows the picture of the program\u2019s launch.", font=body, fill=INK)
    d.text((400, 478), "\u00a9 Veltrana", font=sans(17), fill=(70, 96, 110), anchor="mt")
    img.save(out("form3/about.webp"), "WEBP", lossless=False, quality=90, method=6)
    report("form3/about.webp")


def make_about_buttons():
    """The About window's two buttons: "Close" (its button is narrower than the picture, which
    it shows centred) and "Product Launch"."""
    img = Image.new("RGB", (72, 36), GREY_FACE)
    ImageDraw.Draw(img).text((36, 18.5), "Close", font=sans(13, True), fill=NAVY, anchor="mm")
    save_png(img, "form3/close.png")

    def star(d, k, x):
        cx, cy, R, r = x + 8, 18, 8, 3.4
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rad = R if i % 2 == 0 else r
            pts.append(((cx + rad * math.cos(a)) * k, (cy + rad * math.sin(a)) * k))
        d.polygon(pts, fill=GOLD, outline=(150, 100, 20))

    img = button_picture((144, 36), GREY_FACE, star, 16, "Product Launch", font_size=13)
    save_png(img, "form3/launch.png")


# ---------------------------------------------------------------- the launch picture

def make_launch():
    """A poster of the launch: a stage between red curtains, spotlights, the banner, the book on
    the big screen, a lectern, and the audience's heads in the dark below."""
    W, H = 1800, 1200
    k = 2
    rnd = random.Random(3)
    img = vgradient((W * k, H * k), [(0, (14, 16, 40)), (0.6, (30, 28, 62)), (1, (12, 12, 28))]).convert("RGBA")
    d = ImageDraw.Draw(img)
    K = lambda pts: [(x * k, y * k) for x, y in pts]

    # the stage floor
    d.polygon(K([(150, 820), (1650, 820), (1800, 1000), (0, 1000)]), fill=(86, 52, 40))
    for i in range(1, 12):
        t = i / 12
        d.line(K([(150 + 1500 * t, 820), (1800 * t, 1000)]), fill=(70, 42, 32), width=3 * k)
    d.rectangle(K([(0, 1000), (1800, 1030)])[0] + K([(1800, 1030)])[0], fill=(52, 30, 24))

    # the big screen at the back, with the book on it
    sx0, sy0, sx1, sy1 = 520, 330, 1280, 760
    d.rectangle(K([(sx0 - 14, sy0 - 14)])[0] + K([(sx1 + 14, sy1 + 14)])[0], fill=(40, 40, 52))
    screen = stage_background((sx1 - sx0) * k, (sy1 - sy0) * k, ((sx1 - sx0) * k / 2, (sy1 - sy0) * k * 0.6),
                              (sx1 - sx0) * k * 0.7)
    img.alpha_composite(screen, (sx0 * k, sy0 * k))
    d = ImageDraw.Draw(img)
    paint_book(d, 900, 470, 190, 170, 18, k, lines=3)

    # spotlights from above, meeting on the stage
    beams = Image.new("RGBA", img.size, (0, 0, 0, 0))
    bd = ImageDraw.Draw(beams)
    for x_top, x_bottom, colour in ((300, 700, (255, 236, 170)), (900, 900, (255, 250, 230)),
                                    (1500, 1100, (200, 236, 255))):
        bd.polygon(K([(x_top - 30, 0), (x_top + 30, 0), (x_bottom + 190, 940), (x_bottom - 190, 940)]),
                   fill=colour + (34,))
        bd.ellipse(K([(x_bottom - 200, 900)])[0] + K([(x_bottom + 200, 980)])[0], fill=colour + (46,))
    img.alpha_composite(beams.filter(ImageFilter.GaussianBlur(14 * k)))
    d = ImageDraw.Draw(img)

    # the lectern on the right
    d.polygon(K([(1320, 700), (1460, 700), (1440, 930), (1340, 930)]), fill=(24, 92, 110))
    d.polygon(K([(1300, 680), (1480, 680), (1470, 712), (1310, 712)]), fill=(34, 124, 142))
    d.rectangle(K([(1335, 930)])[0] + K([(1445, 948)])[0], fill=(18, 60, 76))
    d.line(K([(1390, 680), (1370, 620)]), fill=(40, 40, 44), width=5 * k)
    d.ellipse(K([(1360, 606)])[0] + K([(1382, 628)])[0], fill=(60, 60, 66))

    # curtains and the valance
    for side in (0, 1):
        for i in range(9):
            x0 = 0 + i * 30 if side == 0 else 1800 - (i + 1) * 30
            shade = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(i * 1.3))
            colour = mix((70, 10, 22), (176, 34, 52), shade)
            sway = 40 - i * 4
            if side == 0:
                pts = [(x0, 0), (x0 + 34, 0), (x0 + 34 + sway, 1000), (x0 + sway, 1000)]
            else:
                pts = [(x0 - 4, 0), (x0 + 30, 0), (x0 + 30 - sway, 1000), (x0 - 4 - sway, 1000)]
            d.polygon(K(pts), fill=colour)
    d.rectangle(K([(0, 0)])[0] + K([(1800, 110)])[0], fill=(128, 22, 40))
    for i in range(19):
        x = i * 100
        d.pieslice(K([(x - 10, 60)])[0] + K([(x + 110, 170)])[0], 0, 180, fill=(128, 22, 40))
    d.line(K([(0, 112), (1800, 112)]), fill=GOLD, width=4 * k)
    for i in range(19):
        x = i * 100 + 50
        d.arc(K([(x - 60, 60)])[0] + K([(x + 60, 170)])[0], 0, 180, fill=(214, 168, 70), width=3 * k)

    # the banner
    bx0, by0, bx1, by1 = 220, 170, 1580, 300
    d.rounded_rectangle(K([(bx0 + 8, by0 + 10)])[0] + K([(bx1 + 8, by1 + 10)])[0], radius=24 * k, fill=(6, 10, 24))
    d.rounded_rectangle(K([(bx0, by0)])[0] + K([(bx1, by1)])[0], radius=24 * k, fill=(18, 96, 112), outline=GOLD,
                        width=6 * k)
    d.line(K([(bx0 + 40, 150), (bx0 + 60, by0)]), fill=(120, 120, 130), width=3 * k)
    d.line(K([(bx1 - 40, 150), (bx1 - 60, by0)]), fill=(120, 120, 130), width=3 * k)

    # the audience: rows of heads and shoulders, dark against the lit stage
    for row, (y, size, colour) in enumerate(((1060, 62, (26, 24, 40)), (1130, 72, (18, 16, 30)),
                                             (1200, 84, (10, 10, 20)))):
        x = -40 + row * 45
        while x < W + 60:
            s_ = size * rnd.uniform(0.9, 1.08)
            hx = x + rnd.uniform(-8, 8)
            d.ellipse(K([(hx - s_ * 0.95, y - s_ * 0.25)])[0] + K([(hx + s_ * 0.95, y + s_ * 1.4)])[0], fill=colour)
            d.ellipse(K([(hx - s_ * 0.42, y - s_ * 0.95)])[0] + K([(hx + s_ * 0.42, y - s_ * 0.05)])[0], fill=colour)
            x += size * 1.55

    # confetti in the air
    for _ in range(90):
        x, y = rnd.uniform(180, 1620), rnd.uniform(320, 860)
        if sx0 - 20 < x < sx1 + 20 and sy0 - 20 < y < sy1 + 20:
            continue
        if bx0 - 10 < x < bx1 + 10 and by0 - 10 < y < by1 + 20:
            continue
        colour = rnd.choice((GOLD, (120, 220, 230), (240, 120, 130), (250, 250, 240)))
        a = rnd.uniform(0, math.pi)
        L = rnd.uniform(8, 16)
        d.line(K([(x - L * math.cos(a), y - L * math.sin(a)), (x + L * math.cos(a), y + L * math.sin(a))]),
               fill=colour, width=5 * k)

    img = img.resize((W, H), Image.LANCZOS).convert("RGB")
    d = ImageDraw.Draw(img)
    d.text((900, 236), "Vocara 3.0 \u2014 Product Launch", font=serif(70, True), fill=(255, 244, 214), anchor="mm")
    d.text((805, 560), "A", font=serif(110, True), fill=NAVY, anchor="mm")
    ml_text(d, (995, 566), mltt(0x41), ml(120), COVER)
    d.text((900, 715), "English \u21c4 Malayalam", font=sans(40, True), fill=(226, 246, 248), anchor="mm")
    d.text((1390, 800), "Veltrana", font=serif(30, True), fill=GOLD, anchor="mm")
    save_jpeg(img, "form2/launch.jpg", quality=80)


# ---------------------------------------------------------------- the help page

HELP = [
    ("English to Malayalam", [
        "Type an English word, or its beginning, in the upper box and press Enter. The words that "
        "begin with it are listed.",
        "Choose one with the arrow keys and press Enter, or double-click it: its Malayalam meanings "
        "are listed.",
        "Press the Pronunciation button to see how the word is pronounced, written in Malayalam.",
        "Press Esc to clear the box or leave a list.",
    ]),
    ("Malayalam to English", [
        "Type a Malayalam word in the lower box, or press the Keypad button and compose it from the "
        "on-screen keys; press Create to bring the word into the box.",
        "Press Enter or double-click the box: the word is looked up.",
        "Choose the word in the list and press Enter, or double-click it: every English word with "
        "that meaning is listed.",
    ]),
    ("About", [
        "The About button shows the program\u2019s details.",
    ]),
]


def make_help():
    """The help page, its text drawn as a picture. The help window shows it a little larger than
    itself, so everything that matters keeps within the upper left 780 x 550."""
    W, H = 828, 612
    img = vgradient((W, H), [(0, (255, 254, 248)), (1, (244, 250, 250))])
    d = ImageDraw.Draw(img)
    title = sans(27, True)
    head = sans(18, True)
    body = sans(16)
    left, width = 28, 740
    d.rectangle((0, 0, W, 54), fill=(22, 96, 116))
    d.rectangle((0, 54, W, 57), fill=GOLD)
    d.text((left, 27), "How to use Vocara", font=title, fill=(255, 255, 255), anchor="lm")
    y = 72
    for heading, steps in HELP:
        d.text((left, y), heading, font=head, fill=(18, 82, 104))
        y += 27
        numbered = len(steps) > 1
        for n, step in enumerate(steps, 1):
            indent = left + (26 if numbered else 0)
            if numbered:
                d.ellipse((left, y + 1, left + 19, y + 20), fill=(22, 118, 134))
                d.text((left + 9.5, y + 11), str(n), font=sans(12, True), fill=(255, 255, 255), anchor="mm")
            for line in wrap(step, body, width - (indent - left)):
                d.text((indent, y + 2), line, font=body, fill=INK)
                y += 22
            y += 5
        y += 10
    # the buttons as they look in the main window
    x = left
    for name, pic in button_pictures().items():
        face = GREY_FACE if name == "help" else CYAN_FACE
        pic = pic.copy()
        if name == "pronunciation":
            px = pic.load()
            for yy in range(pic.height):
                for xx in range(pic.width):
                    if px[xx, yy] == SEE_THROUGH:
                        px[xx, yy] = face
        bw, bh = pic.width + 8, 34
        d.rectangle((x, y, x + bw - 1, y + bh - 1), fill=face, outline=(120, 150, 160))
        img.paste(pic, (x + 4, y + (bh - pic.height) // 2))
        x += bw + 14
    y += 34
    assert y < 550, "the help text runs past the part of the page that shows"
    save_jpeg(img, "form4/help.jpg", quality=88, subsampling=0)


# ---------------------------------------------------------------- the keypad

def make_keypad_background():
    """Behind the keys: a warm, pale ground that lets the grey keys stand out, the words "Form a
    Word" over the composing box, and a few large letters, only just there, in the free corner."""
    W, H = 746, 498
    # the window's client area in pixels, which the picture is stretched over
    sx, sy = W / 649.0, H / 409.0
    tw = lambda twips_x: twips_x / 15.0 * sx
    th = lambda twips_y: twips_y / 15.0 * sy
    k = 2
    img = vgradient((W * k, H * k), [(0, (255, 246, 232)), (1, (255, 230, 204))]).convert("RGBA")
    d = ImageDraw.Draw(img)
    # the composing corner: a soft panel round the label, the box and "Create"
    x0, y0, x1, y1 = tw(4920), th(4440), tw(9495), th(6000)
    d.rounded_rectangle((x0 * k, y0 * k, x1 * k, y1 * k), radius=10 * k, fill=(255, 224, 192),
                        outline=(226, 176, 130), width=2 * k)
    letters = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(letters)
    f = ml(46 * k)
    x = 24.0
    for code in (0x41, 0x42, 0x43, 0x44, 0x46):
        ld.text((x * k, th(5200) * k), mltt(code), font=f, fill=(214, 150, 100, 60), anchor="lm")
        x += f.getlength(mltt(code)) / k + 22
    img.alpha_composite(letters)
    img = img.resize((W, H), Image.LANCZOS).convert("RGB")
    d = ImageDraw.Draw(img)
    d.text((tw(5280), th(4560) + 1), "Form a Word", font=sans(13, True), fill=(96, 52, 24), anchor="la")
    save_jpeg(img, "frmlanguage/background.jpg", quality=82)


def key_picture(size, code, start=21):
    """One key's picture: its Malayalam glyph in black on the key's face, like the caption keys.
    The glyph fills the picture; the key scales the picture down where it does not fit its face."""
    w, h = size
    img = Image.new("RGB", size, GREY_FACE)
    text = mltt(code)
    f = ml_fit(text, w - 2, h - 2, start)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = d.textbbox((0, 0), text, font=f)
    d.text(((w - (x1 - x0)) / 2 - x0, (h - (y1 - y0)) / 2 - y0), text, font=f, fill=(0, 0, 0))
    return img


def make_keys():
    # 85: ന്ദ, 87: ൺ, 88: ന്ന; 86 keeps a picture of ട്ട that its standard-style key never shows.
    # The glyphs match the captions' size (21) as the keys show them: key 87, 21 pixels high, shows its
    # picture at 19/25 of its size.
    for index, size, code, start in ((85, (31, 19), 0xB5, 21), (86, (19, 23), 0xAB, 21), (87, (32, 25), 0xAC, 28),
                                     (88, (33, 23), 0xB6, 21)):
        save_png(key_picture(size, code, start), "frmlanguage/key%d.png" % index)


def main(argv):
    makers = {name[5:]: fn for name, fn in globals().items() if name.startswith("make_") and callable(fn)}
    for name in argv or list(makers):
        makers[name]()


if __name__ == "__main__":
    main(sys.argv[1:])
