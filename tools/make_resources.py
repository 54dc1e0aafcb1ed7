#!/usr/bin/python3
"""Rebuilds everything under resources/ from Debian packages, npm font packages
and our own drawing code.

The outputs are committed, so a normal build never runs this. Run it after
changing the artwork:

    apt-get install fonts-inter fonts-dejavu-core fonts-symbola python3-fonttools python3-pil
    python3 tools/make_resources.py [--npm-fonts DIR]

--npm-fonts names a folder holding the unpacked npm packages
@fontsource/bangers and @fontsource/jersey-10 (npm pack + tar xzf); without it
the two display faces are left as they are. --only-data rebuilds just the
data files written from our own tables (no font or image packages needed).
"""
import argparse
import io
import math
import os
import shutil
import struct
import wave

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
    from PIL import Image, ImageDraw, ImageFilter
except ImportError:  # enough for --only-data
    subset = TTFont = Image = ImageDraw = ImageFilter = None

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
FONTS = os.path.join(RES, "fonts")
IMAGES = os.path.join(RES, "images")
SOUNDS = os.path.join(RES, "sounds")
RHYTHMS = os.path.join(RES, "rhythms")


# ---------------------------------------------------------------- fonts

def copy_inter():
    for style in ("Regular", "Bold"):
        shutil.copyfile(f"/usr/share/fonts/opentype/inter/Inter-{style}.otf",
                        os.path.join(FONTS, f"Inter-{style}.otf"))
    shutil.copyfile("/usr/share/doc/fonts-inter/copyright", os.path.join(FONTS, "Inter-LICENSE.txt"))


def make_symbol_fallback():
    """DejaVu Sans cut down to punctuation, arrows, shapes and symbols: the
    glyphs Inter lacks that our labels use (check marks, triangles, cents)."""
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", recalcTimestamp=False)
    ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20A0, 0x20CF),
              (0x2100, 0x21FF), (0x2200, 0x22FF), (0x2300, 0x23FF),
              (0x2500, 0x25FF), (0x2600, 0x26FF), (0x2700, 0x27BF),
              (0x2B00, 0x2BFF)]
    unicodes = [u for lo, hi in ranges for u in range(lo, hi + 1)]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    font.save(os.path.join(FONTS, "DejaVuSans-Symbols.ttf"))
    shutil.copyfile("/usr/share/doc/fonts-dejavu-core/copyright",
                    os.path.join(FONTS, "DejaVuSans-LICENSE.txt"))


# The characters our texts use that neither Inter nor the symbol face above
# has: reload, replacement character, camera, die, folder, link.
PICTOGRAPHS = [0x27F3, 0xFFFD, 0x1F3A5, 0x1F3B2, 0x1F4C2, 0x1F517]


def make_pictograph_fallback():
    """Symbola (fonts-symbola), monochrome outlines, cut down to PICTOGRAPHS:
    the second fallback face, behind the symbol face."""
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    font = TTFont("/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=PICTOGRAPHS)
    subsetter.subset(font)
    font.save(os.path.join(FONTS, "Symbola-Pictographs.ttf"))
    shutil.copyfile("/usr/share/doc/fonts-symbola/copyright", os.path.join(FONTS, "Symbola-LICENSE.txt"))


def woff_to_ttf(src, dst):
    font = TTFont(src, recalcTimestamp=False)
    font.flavor = None
    font.save(dst)


def convert_display_faces(npm_dir):
    faces = {"bangers": "Bangers-Regular.ttf", "jersey-10": "Jersey10-Regular.ttf"}
    for package, out in faces.items():
        base = next(os.path.join(npm_dir, d, "package") for d in os.listdir(npm_dir)
                    if d.startswith(f"fontsource-{package}-") and not d.endswith(".tgz"))
        woff_to_ttf(os.path.join(base, "files", f"{package}-latin-400-normal.woff"),
                    os.path.join(FONTS, out))
        shutil.copyfile(os.path.join(base, "LICENSE"),
                        os.path.join(FONTS, out.replace(".ttf", "-OFL.txt")))


# ---------------------------------------------------------------- images

def rounded_square(size, face, radius, shadow):
    w, h = size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if shadow:
        sh = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(sh).rounded_rectangle((2, 3, w - 2, h - 1), radius, fill=(0, 0, 0, 110))
        img = Image.alpha_composite(img, sh.filter(ImageFilter.GaussianBlur(1.2)))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((1, 1, w - 3, h - 4), radius, fill=face)
    return img


def make_metronome_images():
    # Faces only: the button draws its metronome icon over them.
    on = rounded_square((27, 27), (0x26, 0xAE, 0x4C, 255), 5, True)
    off = rounded_square((26, 29), (0x32, 0x38, 0x4C, 255), 5, True)
    on.save(os.path.join(IMAGES, "metronome_on.png"), optimize=True)
    off.save(os.path.join(IMAGES, "metronome_off.png"), optimize=True)


def make_logo():
    """The second word of the product logo: a white wordmark with a soft
    crescent, drawn small so it can be tinted to the theme's accent."""
    w, h = 64, 22
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((1, 2, 19, 20), fill=(255, 255, 255, 255))
    d.ellipse((6, 0, 22, 16), fill=(0, 0, 0, 0))
    for i, x in enumerate(range(24, 62, 8)):
        top = 4 + (i % 2) * 3
        d.rounded_rectangle((x, top, x + 5, 19), 2, fill=(255, 255, 255, 255))
    img.save(os.path.join(IMAGES, "logo_word.png"), optimize=True)


# ---------------------------------------------------------------- roll artwork
# The piano roll's tool faces, cursors, dots, flag and header switches: plain
# vector shapes in the app's palette, drawn four times larger and scaled down
# so the edges are smooth.

SS = 4
GREEN = (0x22, 0xC5, 0x5E, 255)
LIGHT_GREEN = (0x86, 0xEF, 0xAC, 255)
DARK_FACE = (0x1A, 0x22, 0x35, 255)
SLATE = (0x33, 0x41, 0x55, 255)
GREY = (0x64, 0x74, 0x8B, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
BLUE = (0x38, 0xBD, 0xF8, 255)
RED = (0xEF, 0x44, 0x44, 255)


class Canvas:
    """A drawing in the output's pixel units, rendered at SS times the size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def s(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def line(self, pts, colour, width):
        self.d.line(self.s(pts), fill=colour, width=max(1, int(width * SS)), joint="curve")
        r = width * SS / 2
        for x, y in self.s([pts[0], pts[-1]]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=colour)

    def poly(self, pts, fill=None, outline=None, width=1.0):
        if fill:
            self.d.polygon(self.s(pts), fill=fill)
        if outline:
            self.line(list(pts) + [pts[0]], outline, width)

    def ellipse(self, box, fill=None, outline=None, width=1.0):
        x0, y0, x1, y1 = box
        self.d.ellipse((x0 * SS, y0 * SS, x1 * SS, y1 * SS), fill=fill, outline=outline,
                       width=max(1, int(width * SS)) if outline else 0)

    def rect(self, box, radius, fill=None, outline=None, width=1.0):
        x0, y0, x1, y1 = box
        self.d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius * SS, fill=fill,
                                 outline=outline, width=max(1, int(width * SS)) if outline else 0)

    def dashed(self, pts, colour, width, dash, gap):
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            length = math.hypot(x1 - x0, y1 - y0)
            pos = 0.0
            while pos < length:
                e = min(pos + dash, length)
                a = (x0 + (x1 - x0) * pos / length, y0 + (y1 - y0) * pos / length)
                b = (x0 + (x1 - x0) * e / length, y0 + (y1 - y0) * e / length)
                self.d.line(self.s([a, b]), fill=colour, width=max(1, int(width * SS)))
                pos += dash + gap

    def save(self, name):
        out = self.img.resize((self.w, self.h), Image.LANCZOS)
        out.save(os.path.join(IMAGES, name), optimize=True)


def pencil_shape(c, ox, oy, k, colour, outline_only=False):
    # A pencil lying from lower left (its tip) to upper right.
    tip = (ox, oy)
    body = [(ox + 4 * k, oy - 1 * k), (ox + 1 * k, oy - 4 * k), (ox + 12 * k, oy - 15 * k), (ox + 15 * k, oy - 12 * k)]
    if outline_only:
        c.poly([tip, body[0], body[3], body[2], body[1]], outline=colour, width=1.6 * k / 1.5)
        c.line([body[0], body[1]], colour, 1.2 * k / 1.5)
    else:
        c.poly([tip, body[0], body[1]], fill=colour)
        c.poly(body, fill=colour)


def icon_pencil(c, cx, cy, col):
    pencil_shape(c, cx - 7, cy + 7, 0.95, col)


def icon_point(c, cx, cy, col):
    c.line([(cx - 8, cy + 6), (cx + 8, cy - 6)], col, 1.5)
    c.ellipse((cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5), fill=col)


def icon_select(c, cx, cy, col):
    c.dashed([(cx - 7, cy - 7), (cx + 7, cy - 7), (cx + 7, cy + 7), (cx - 7, cy + 7), (cx - 7, cy - 7)], col, 1.5, 3, 2)


def icon_knife(c, cx, cy, col):
    c.poly([(cx - 8, cy + 6), (cx + 4, cy - 6), (cx + 8, cy - 2), (cx - 2, cy + 6)], fill=col)
    c.line([(cx + 4, cy - 6), (cx + 8, cy - 9)], col, 2)


def icon_brush(c, cx, cy, col):
    c.line([(cx + 8, cy - 8), (cx - 1, cy + 1)], col, 2.2)
    c.poly([(cx - 1, cy - 1), (cx + 1, cy + 1), (cx - 3, cy + 7), (cx - 8, cy + 8), (cx - 7, cy + 3)], fill=col)


def icon_stamp(c, cx, cy, col):
    c.ellipse((cx - 3.5, cy - 9, cx + 3.5, cy - 2), fill=col)
    c.rect((cx - 2, cy - 3, cx + 2, cy + 2), 1, fill=col)
    c.rect((cx - 8, cy + 2, cx + 8, cy + 6), 1.5, fill=col)
    c.line([(cx - 8, cy + 8.5), (cx + 8, cy + 8.5)], col, 1.2)


def icon_perform(c, cx, cy, col):
    c.ellipse((cx - 6, cy - 6, cx + 6, cy + 6), fill=RED)


TOOL_ICONS = [("pencil", icon_pencil), ("point", icon_point), ("select", icon_select), ("cut", icon_knife),
              ("brush", icon_brush), ("stamp", icon_stamp), ("perform", icon_perform)]


def make_tool_faces():
    for name, draw in TOOL_ICONS:
        on = Canvas(35, 32)
        on.rect((2, 3, 33, 31), 6, fill=(0x14, 0x53, 0x2D, 255))
        on.rect((2, 2, 33, 29), 6, fill=GREEN)
        draw(on, 17.5, 15.5, WHITE)
        on.save(f"tool_{name}_on.png")
        off = Canvas(35, 34)
        off.rect((2, 4, 33, 33), 6, fill=(0x08, 0x0C, 0x16, 255))
        off.rect((2, 2, 33, 30), 6, fill=DARK_FACE, outline=SLATE, width=1)
        draw(off, 17.5, 16, (0xCB, 0xD5, 0xE1, 255))
        off.save(f"tool_{name}_off.png")


def outlined(c, draw):
    # A black outline under a white figure, so a cursor reads on any background.
    draw(c, BLACK, 5.0)
    draw(c, WHITE, 2.2)


def arrow_points(ox, oy, k):
    return [(ox, oy), (ox, oy + 34 * k), (ox + 9 * k, oy + 26 * k), (ox + 15 * k, oy + 39 * k),
            (ox + 21 * k, oy + 36 * k), (ox + 15 * k, oy + 24 * k), (ox + 26 * k, oy + 24 * k)]


def draw_arrow(c, ox, oy, k=1.0):
    pts = arrow_points(ox, oy, k)
    c.poly(pts, fill=BLACK)
    inner = arrow_points(ox + 2.2 * k, oy + 5 * k, 0.8 * k)
    c.poly(inner, fill=WHITE)


def make_cursors():
    c = Canvas(64, 64)  # pencil, tip at (8, 8) = (3, 3) at 24 px
    c.poly([(8, 8), (20, 12), (56, 48), (48, 56), (12, 20)], fill=BLACK)
    c.poly([(11, 11), (20, 15), (52, 47), (47, 52), (15, 20)], fill=WHITE)
    c.line([(16, 24), (24, 16)], BLACK, 2)
    c.save("cursor_pencil.png")

    c = Canvas(64, 64)  # point: a ring at the hotspot with two long strokes
    c.ellipse((3, 3, 19, 19), outline=BLACK, width=5)
    c.ellipse((4, 4, 18, 18), outline=WHITE, width=2.5)
    for a, b in (((16, 18), (52, 58)), ((18, 16), (58, 36))):
        c.line([a, b], BLACK, 5)
        c.line([a, b], WHITE, 2.2)
    c.save("cursor_point.png")

    c = Canvas(64, 64)  # arrow with a dashed square
    draw_arrow(c, 8, 0, 0.95)
    c.dashed([(34, 34), (60, 34), (60, 60), (34, 60), (34, 34)], BLACK, 4, 6, 3)
    c.dashed([(34, 34), (60, 34), (60, 60), (34, 60), (34, 34)], WHITE, 2, 6, 3)
    c.save("cursor_select.png")

    c = Canvas(64, 64)  # utility knife, blade tip at (5, 11)
    c.poly([(5, 11), (26, 6), (30, 14), (12, 18)], fill=BLACK)
    c.poly([(8, 12), (25, 8.5), (27.5, 13), (12, 16)], fill=WHITE)
    c.poly([(24, 4), (58, 36), (50, 46), (18, 16)], fill=BLACK)
    c.poly([(26, 8), (55, 36), (50, 42), (21, 15)], fill=(0xFB, 0xBF, 0x24, 255))
    c.save("cursor_cut.png")

    c = Canvas(64, 64)  # arrow with a crossed-out circle
    draw_arrow(c, 24, 5, 0.9)
    c.ellipse((2, 34, 28, 60), outline=BLACK, width=6)
    c.ellipse((4, 36, 26, 58), outline=RED, width=3)
    c.line([(7, 55), (23, 39)], BLACK, 6)
    c.line([(7, 55), (23, 39)], RED, 3)
    c.save("cursor_crossout.png")

    c = Canvas(64, 64)  # pointing hand, finger tip at (24, 6)
    c.rect((18, 4, 30, 38), 6, fill=BLACK)
    c.rect((14, 28, 52, 62), 10, fill=BLACK)
    c.rect((21, 7, 27, 38), 3, fill=WHITE)
    c.rect((17, 31, 49, 59), 8, fill=WHITE)
    for x in (33, 41):
        c.line([(x, 31), (x, 40)], BLACK, 1.5)
    c.save("cursor_hand.png")

    c = Canvas(64, 64)  # brush nib outline, tip at (27, 21) = (10, 8) at 24 px
    nib = [(27, 21), (36, 16), (60, 40), (52, 50), (28, 30)]
    c.poly(nib, fill=BLACK)
    c.poly([(30, 22), (36, 19), (56, 40), (51, 46), (31, 28)], fill=WHITE)
    c.line([(36, 24), (50, 40)], BLACK, 1.5)
    c.save("cursor_brush.png")

    c = Canvas(64, 64)  # horizontal double arrow centred on (32, 32)
    pts = [(4, 32), (18, 18), (18, 27), (46, 27), (46, 18), (60, 32), (46, 46), (46, 37), (18, 37), (18, 46)]
    c.poly(pts, fill=BLACK)
    inner = [(8, 32), (16, 23), (16, 29), (48, 29), (48, 23), (56, 32), (48, 41), (48, 35), (16, 35), (16, 41)]
    c.poly(inner, fill=WHITE)
    c.save("cursor_resize.png")

    c = Canvas(64, 64)  # arrow with three lines
    draw_arrow(c, 8, 0, 0.95)
    for y in (40, 48, 56):
        c.line([(36, y), (60, y)], BLACK, 5)
        c.line([(36, y), (60, y)], WHITE, 2.2)
    c.save("cursor_list.png")


def make_roll_images():
    c = Canvas(64, 64)  # dashed circle
    for i in range(16):
        a0 = i * math.pi / 8
        c.line([(32 + 26 * math.cos(a0 + f * 0.2), 32 + 26 * math.sin(a0 + f * 0.2)) for f in range(3)], WHITE, 3)
    c.save("dashed_circle.png")

    c = Canvas(64, 64)  # filled brush
    c.line([(56, 8), (30, 34)], (0xCB, 0xD5, 0xE1, 255), 7)
    c.poly([(26, 30), (34, 38), (24, 52), (8, 58), (12, 42)], fill=GREEN)
    c.save("brush_filled.png")

    c = Canvas(49, 55)  # stamp outline
    c.ellipse((16, 3, 33, 20), outline=WHITE, width=2.5)
    c.rect((20, 19, 29, 32), 2, outline=WHITE, width=2.5)
    c.rect((5, 32, 44, 44), 3, outline=WHITE, width=2.5)
    c.line([(5, 50), (44, 50)], WHITE, 2.5)
    c.save("stamp_outline.png")

    for name, colour in (("point_dot", GREEN), ("point_dot_selected", LIGHT_GREEN)):
        c = Canvas(32, 32)
        c.ellipse((2, 2, 30, 30), fill=colour)
        c.ellipse((2, 2, 30, 30), outline=(0x14, 0x53, 0x2D, 255), width=2)
        c.ellipse((8, 7, 16, 15), fill=(255, 255, 255, 110))
        c.save(f"{name}.png")

    c = Canvas(16, 13)  # loop flag: a green shield with the letter L
    c.poly([(0.5, 0.5), (15.5, 0.5), (15.5, 7), (8, 12.5), (0.5, 7)], fill=GREEN)
    c.line([(6, 3), (6, 8), (10.5, 8)], BLACK, 1.5)
    c.save("loop_flag.png")

    c = Canvas(32, 32)  # chevron pointing right
    c.line([(11, 6), (22, 16), (11, 26)], WHITE, 4)
    c.save("chevron_right.png")


def switch_image(name, size, face, text, dot_right):
    w, h = size
    c = Canvas(w, h)
    c.rect((1, 2, w - 1, h - 1), (h - 3) / 2, fill=(0, 0, 0, 90))
    c.rect((1, 1, w - 1, h - 3), (h - 4) / 2, fill=face)
    r = (h - 8) / 2
    cx = w - 4 - r if dot_right else 4 + r
    c.ellipse((cx - r, (h - 2) / 2 - r, cx + r, (h - 2) / 2 + r), fill=WHITE)
    # The label sits on the side away from the knob, in block letters.
    glyph_w = 4.0 if len(text) < 5 else 3.0
    total = len(text) * (glyph_w + 1.2) - 1.2
    x = (4 + 2 * r + (w - 4 - 2 * r - total) / 2) if not dot_right else (4 + (w - 8 - 2 * r - total) / 2)
    block_text(c, text, x, (h - 2) / 2 - 3, glyph_w, 6, WHITE)
    c.save(name)


BLOCK_GLYPHS = {
    # Strokes on a 0..1 box: each a polyline.
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.25, 0.55), (0.75, 0.55)]],
    "D": [[(0, 0), (0, 1), (0.6, 1), (1, 0.6), (1, 0.4), (0.6, 0), (0, 0)]],
    "W": [[(0, 0), (0.25, 1), (0.5, 0.4), (0.75, 1), (1, 0)]],
    "P": [[(0, 1), (0, 0), (1, 0), (1, 0.5), (0, 0.5)]],
    "L": [[(0, 0), (0, 1), (1, 1)]],
    "U": [[(0, 0), (0, 1), (1, 1), (1, 0)]],
    "G": [[(1, 0), (0, 0), (0, 1), (1, 1), (1, 0.55), (0.55, 0.55)]],
    "I": [[(0.5, 0), (0.5, 1)]],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "O": [[(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]],
    "F": [[(1, 0), (0, 0), (0, 1)], [(0, 0.5), (0.8, 0.5)]],
}


def block_text(c, text, x, y, w, h, colour):
    for ch in text:
        for stroke in BLOCK_GLYPHS[ch]:
            c.line([(x + px * w, y + py * h) for px, py in stroke], colour, 1.1)
        x += w + 1.2


def pm_button(name, size, face, plus):
    w, h = size
    c = Canvas(w, h)
    c.rect((2, 2, w - 2, h - 2), 5, fill=face)
    cx, cy = w / 2, h / 2
    c.line([(cx - 5, cy), (cx + 5, cy)], WHITE, 2)
    if plus:
        c.line([(cx, cy - 5), (cx, cy + 5)], WHITE, 2)
    c.save(name)


def make_header_switches():
    switch_image("DAWGREEN.png", (48, 25), (0x25, 0x63, 0xEB, 255), "DAW", True)
    switch_image("PLUGINGREEN.png", (48, 25), (0x16, 0xA3, 0x4A, 255), "PLUGIN", False)
    switch_image("ONGREEN.png", (48, 25), (0x16, 0xA3, 0x4A, 255), "ON", True)
    switch_image("OFF.png", (47, 27), (0x47, 0x55, 0x69, 255), "OFF", False)
    pm_button("MINUSGREEN.png", (27, 22), (0x16, 0xA3, 0x4A, 255), False)
    pm_button("PLUSGREEN.png", (27, 22), (0x16, 0xA3, 0x4A, 255), True)
    pm_button("MINUSGREY.png", (26, 25), (0x33, 0x41, 0x55, 255), False)
    pm_button("PLUSGREY.png", (26, 25), (0x33, 0x41, 0x55, 255), True)


RUNNER_FRAMES = 36
RUNNER_SIZE = 64


def runner_limb(c, hip, angle1, angle2, l1, l2, colour, width):
    """A two-part limb hanging from `hip`: angles in radians from straight down."""
    knee = (hip[0] + l1 * math.sin(angle1), hip[1] + l1 * math.cos(angle1))
    foot = (knee[0] + l2 * math.sin(angle2), knee[1] + l2 * math.cos(angle2))
    c.line([hip, knee, foot], colour, width)


def runner_frame(c, ox, phase):
    """One pose of the running figure, its feet on the frame's bottom edge."""
    swing = math.sin(phase)
    bob = 1.5 * abs(math.cos(phase))
    hip = (ox + 32, 38 - bob)
    shoulder = (ox + 35, 22 - bob)
    for side, colour in ((-1, GREY), (1, WHITE)):
        s = swing * side
        # Legs: thigh swings about the hip, the shin folds back behind it.
        runner_limb(c, hip, 0.75 * s, 0.75 * s - 0.9 * (1 - s) * 0.6, 12, 12, colour, 3.2)
        # Arms swing against the legs, bent at the elbow.
        runner_limb(c, shoulder, -0.8 * s, -0.8 * s + 1.3, 8, 7, colour, 2.6)
        if side == -1:
            c.line([hip, shoulder], WHITE, 4.0)
    c.ellipse((ox + 32, 9 - bob, ox + 42, 19 - bob), fill=WHITE)


def make_runner():
    """36 poses of one running cycle, side by side, in white and grey."""
    c = Canvas(RUNNER_SIZE * RUNNER_FRAMES, RUNNER_SIZE)
    for k in range(RUNNER_FRAMES):
        runner_frame(c, RUNNER_SIZE * k, 2 * math.pi * k / RUNNER_FRAMES)
    c.save("runner_spritesheet.png")


def make_roll_artwork():
    make_runner()
    make_tool_faces()
    make_cursors()
    make_roll_images()
    make_header_switches()


# ---------------------------------------------------------------- sounds

def write_click(path, freq, length_s, gain, rate=44100):
    frames = int(length_s * rate)
    data = bytearray()
    for n in range(frames):
        t = n / rate
        env = math.exp(-t * 60.0)
        body = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2.01 * t)
        s = max(-1.0, min(1.0, gain * env * body / 1.3))
        data += struct.pack("<h", int(s * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(data))


def make_clicks():
    write_click(os.path.join(SOUNDS, "click_downbeat.wav"), 1760.0, 0.06, 0.9)
    write_click(os.path.join(SOUNDS, "click_beat.wav"), 1175.0, 0.05, 0.7)


# ---------------------------------------------------------------- rhythms

def midi_varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def make_builtin_rhythm():
    """The chop generator's last built-in rhythm: a one-bar figure of nine
    hits on note 36, at 480 ticks per quarter note, without tempo events."""
    hits = [(0, 120), (300, 420), (480, 600), (780, 900), (960, 1080),
            (1260, 1380), (1440, 1560), (1590, 1680), (1740, 1860)]
    track = bytearray()
    now = 0
    for on, off in hits:
        track += midi_varlen(on - now) + bytes([0x90, 36, 100])
        track += midi_varlen(off - on) + bytes([0x80, 36, 0])
        now = off
    track += midi_varlen(0) + bytes([0xFF, 0x2F, 0x00])
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 1, 480)
    data = header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
    with open(os.path.join(RHYTHMS, "builtin_rhythm.mid"), "wb") as out:
        out.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--npm-fonts")
    parser.add_argument("--roll-artwork-only", action="store_true",
                        help="redraw only the piano roll's images and cursors")
    parser.add_argument("--only-data", action="store_true",
                        help="rewrite only the embedded data files")
    args = parser.parse_args()
    for folder in (FONTS, IMAGES, SOUNDS, RHYTHMS):
        os.makedirs(folder, exist_ok=True)
    make_builtin_rhythm()
    if args.only_data:
        return
    if args.roll_artwork_only:
        make_roll_artwork()
        return
    copy_inter()
    make_symbol_fallback()
    make_pictograph_fallback()
    if args.npm_fonts:
        convert_display_faces(args.npm_fonts)
    make_metronome_images()
    make_logo()
    make_roll_artwork()
    make_clicks()


if __name__ == "__main__":
    main()
