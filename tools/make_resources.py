#!/usr/bin/python3
"""Rebuilds everything under resources/ from Debian packages, npm font packages
and our own drawing code.

The outputs are committed, so a normal build never runs this. Run it after
changing the artwork:

    apt-get install fonts-inter fonts-dejavu-core python3-fonttools python3-pil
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
    parser.add_argument("--only-data", action="store_true")
    args = parser.parse_args()
    for folder in (FONTS, IMAGES, SOUNDS, RHYTHMS):
        os.makedirs(folder, exist_ok=True)
    make_builtin_rhythm()
    if args.only_data:
        return
    copy_inter()
    make_symbol_fallback()
    if args.npm_fonts:
        convert_display_faces(args.npm_fonts)
    make_metronome_images()
    make_logo()
    make_clicks()


if __name__ == "__main__":
    main()
