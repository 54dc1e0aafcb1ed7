#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (tools/fuzz.sh) from valid files
of each kind: one folder per target under the folder given."""
import base64
import io
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

NOTES = (
    '<Notes>'
    '<Note nn="60" start="0.0" len="1.0" vel="100" relVel="64">'
    '<PP t="0.0" p="0.0"/><PP t="0.5" p="2.0" hix="-0.1" hiy="0.0" hox="0.1" hoy="0.0" broken="1"/>'
    '<PressP t="0.0" v="0.2"/><PressP t="1.0" v="0.8"/><SlideP t="0.0" v="0.5"/><PanP t="0.0" v="0.5"/>'
    '<LFO t0="0.0" t1="1.0" p0="0.0" p1="0.5" cy="2.0" dp="2.0" tied="1"><SP t="0.0" p="1.0"/><DP t="0.0" p="1.0"/></LFO>'
    '<ExprLFO type="1" t0="0.0" t1="1.0" v0="0.5" v1="0.5" ai0="0" cy="2.0" dp="2.0" tied="1"><EAP t="0.5" v="0.4"/></ExprLFO>'
    '</Note>'
    '<Note nn="64" start="1.5" len="2.0" vel="90" relVel="64" colA="ff123456" colB="ff654321" ghosted="1" lineW="2.0">'
    '<Chop mode="1" slices="4" gap="0.1" curve="1" rlen="4.0" rrate="1.0">'
    '<CSP t="0.0" p="1.0"/><CVP t="0.0" p="1.0" hix="0.1"/><CGP t="0.0" p="1.0"/>'
    '<CSlice t="0.0"/><CSlice t="0.5"/><CSlice t="1.0"/><CRG s="0.0" e="0.5"/><CRG s="0.5" e="1.0"/></Chop>'
    '</Note>'
    '</Notes>')

HOSTED = (
    '<HostedPlugin filePath="/tmp/Synth.vst3">'
    '<PLUGIN name="Synth" format="VST3" category="Instrument" manufacturer="Maker" version="1.0" '
    'file="/tmp/Synth.vst3" uniqueId="1234" isInstrument="1" fileTime="0" infoUpdateTime="0" '
    'numInputs="0" numOutputs="2" isShell="0" hasARAExtension="0" uid="5678"/>'
    '<PluginState>AAECAw==</PluginState>'
    '<RecentPaths><Path>/tmp/Synth.vst3</Path></RecentPaths>'
    '</HostedPlugin>')

STATE = (
    '<?xml version="1.0" encoding="UTF-8"?> '
    '<Noctavelle version="0.9.73" editorW="1000" editorH="650" loopStartBar="1.0" loopEndBeat="-1.0" '
    'loopEndManual="0" loopCount="1.0" outputEnabled="1" midiOutputEnabled="1" internalAudioEnabled="1" '
    'mpePitchBendRange="48" midiOutputMode="0" monoBendRange="12" playbackMode="0" triggerNote="-1" '
    'bisWave="1" bisOct="0" bisSemi="0" bisUnison="1" bisDetune="25.0" bisLevel="-6.0" bisAtk="0.005" '
    'bisHold="0.0" bisDec="0.1" bisSus="0.7" bisRel="0.05" bisFiltOn="0" bisFiltType="1" '
    'bisFiltCut="20000.0" bisFiltRes="0.0" bisFiltDrv="0.0">'
    + HOSTED +
    '<ParamMappings><Slot index="0" hostedParam="3" name="Cutoff" value="0.5"/></ParamMappings>'
    + NOTES +
    '<SavedDesigns><Design name="Design" colA="-14498466" colB="-15293622" grad="0"/></SavedDesigns>'
    '</Noctavelle>')

SETTINGS = {
    "customScanPaths": ["/tmp"],
    "defaultMidiDirectory": "/tmp",
    "sessionId": "0123456789abcdef0123456789abcdef",
    "showQuickStartOnOpen": True, "rightClickMode": 1, "uiScale": 150,
    "showSynthQuickStart": False, "showModeOnboarding": True, "pitchBendRange": 24,
    "followOffset": 1.5, "trackpadScrollSpeed": 3.0, "autoExpandTimeline": True,
    "hideGhostsDuringPlayback": False, "keyAnalysisBars": 8, "cameraFollowSmoothing": 0.5,
    "cameraRightClickFollow": True, "cameraShakeAmount": 0.25,
    "shortcuts": {"toolCut": {"key": "x"}, "toolPencil": {"key": "p", "alt": "b"}},
    "modifiers": {"addPitchPoints": "alt", "quickJoin": "shift"},
}

DESCRIPTION = (
    '<?xml version="1.0" encoding="UTF-8"?>\n\n'
    '<PLUGIN name="Synth" format="VST3" category="Instrument" manufacturer="Maker" version="1.0" '
    'file="/tmp/Synth.vst3" uniqueId="1234" isInstrument="1" fileTime="0" infoUpdateTime="0" '
    'numInputs="0" numOutputs="2" isShell="0" hasARAExtension="0" uid="5678" '
    '_cachedFileSize="0" _cachedFilePath="/tmp/Synth.vst3"/>\n')


# The same notes as a hand-edited file might hold them: laid out on lines,
# blanks around '=', character references in values.
NOTES_EDITED = (
    NOTES.replace('><', '>\n  <')
    .replace(' nn="60"', ' nn = "6&#48;"')
    .replace(' vel="90"', ' vel="&#x39;0"')
    .replace(' tied="1"', ' tied="&quot;1"'))


def wrap_state(text):
    data = text.encode("utf-8")
    return b"VC2!" + struct.pack("<I", len(data)) + data + b"\0"


def tone(frames, channels, rate=8000):
    values = []
    for i in range(frames):
        v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
        values.extend([v] * channels)
    return struct.pack("<%dh" % len(values), *values)


def wav_bytes(frames=400, channels=2, rate=8000):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(tone(frames, channels, rate))
    return out.getvalue()


def aiff_bytes(frames=400, channels=1, rate=8000):
    pcm = tone(frames, channels, rate)
    be = b"".join(struct.pack(">h", struct.unpack("<h", pcm[i:i + 2])[0]) for i in range(0, len(pcm), 2))
    # 80-bit extended sample rate
    exponent = 16383 + int(math.floor(math.log2(rate)))
    mantissa = int(rate * (1 << (63 - int(math.floor(math.log2(rate))))))
    comm = struct.pack(">hIh", channels, frames, 16) + struct.pack(">HQ", exponent, mantissa)
    ssnd = struct.pack(">II", 0, 0) + be
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", len(body)) + body


def rf64_bytes(frames=200):
    """A mono RF64 WAVE: its sizes in "ds64", 0xffffffff in the data chunk."""
    pcm = tone(frames, 1)
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16)
    smpl = b"smpl" + struct.pack("<I", 36) + bytes(36)
    riff_size = 4 + 36 + len(fmt) + len(smpl) + 8 + len(pcm)
    ds64 = b"ds64" + struct.pack("<IQQQI", 28, riff_size, len(pcm), frames, 0)
    return (b"RF64" + struct.pack("<I", 0xffffffff) + b"WAVE" + ds64 + fmt + smpl
            + b"data" + struct.pack("<I", 0xffffffff) + pcm)


def aifc_bytes(frames=400, rate=8000):
    """An uncompressed AIFC with a marker table and a comment table."""
    plain = aiff_bytes(frames, 1, rate)
    comm_at = plain.index(b"COMM")
    comm = plain[comm_at + 8:comm_at + 26] + b"NONE" + b"\0\0"
    ssnd = plain[plain.index(b"SSND"):]
    marks = struct.pack(">H", 2) + struct.pack(">HI", 1, 0) + b"\x03cue" + struct.pack(">HI", 2, 100) + b"\x00\x00"
    notes = struct.pack(">HIHH", 1, 0, 1, 4) + b"note"
    body = (b"AIFC" + b"FVER" + struct.pack(">II", 4, 0xa2805140) + b"COMM" + struct.pack(">I", len(comm)) + comm
            + b"MARK" + struct.pack(">I", len(marks)) + marks + b"COMT" + struct.pack(">I", len(notes)) + notes + ssnd)
    return b"FORM" + struct.pack(">I", len(body)) + body


def float_wav_bytes(frames=200):
    """A mono 32-bit float WAVE with a NaN and an infinity among its samples."""
    values = [0.5 * math.sin(i * 0.3) for i in range(frames)]
    values[10], values[20] = float("nan"), float("inf")
    data = struct.pack("<%df" % frames, *values)
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 3, 1, 8000, 32000, 4, 32)
    body = b"WAVE" + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def encoded(tool_args, suffix, wav):
    """A file made by an installed encoder, or None."""
    if shutil.which(tool_args[0]) is None:
        return None
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "in.wav")
        target = os.path.join(folder, "out" + suffix)
        with open(source, "wb") as f:
            f.write(wav)
        args = [a.replace("IN", source).replace("OUT", target) for a in tool_args]
        if subprocess.run(args, capture_output=True).returncode != 0:
            return None
        with open(target, "rb") as f:
            return f.read()


def midi_seed(flags, ppq, bpm, events):
    data = bytes([flags]) + struct.pack("<d", ppq) + struct.pack("<d", bpm)
    for position, message in events:
        data += bytes([position, len(message) - 1]) + bytes(message)
    return data


def lzw_encode(indices, min_size):
    """GIF LZW, least significant bit first, with the code size growing as the table fills."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {(i,): i for i in range(clear)}
    size, next_code, bits, nbits, out = min_size + 1, end + 1, 0, 0, bytearray()

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xff)
            bits >>= 8
            nbits -= 8
    put(clear)
    run = ()
    for index in indices:
        if run + (index,) in table:
            run += (index,)
            continue
        put(table[run])
        if next_code < 4096:
            table[run + (index,)] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        run = (index,)
    if run:
        put(table[run])
    put(end)
    if nbits:
        out.append(bits & 0xff)
    return bytes(out)


def gif_bytes(width, height, palette, frames, loop=True):
    """frames: (left, top, w, h, indices, delay, disposal, transparent, interlaced, local palette)."""
    def table(colours):
        bits = max(1, (len(colours) - 1).bit_length())
        colours = colours + [0] * ((1 << bits) - len(colours))
        return bits, b"".join(struct.pack("BBB", c >> 16, (c >> 8) & 0xff, c & 0xff) for c in colours)
    bits, global_table = table(palette)
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0) + global_table
    if loop:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for left, top, w, h, indices, delay, disposal, transparent, interlaced, local in frames:
        packed = (disposal << 2) | (1 if transparent is not None else 0)
        out += struct.pack("<BBBBHBB", 0x21, 0xf9, 4, packed, delay, transparent or 0, 0)
        flags = 0x40 if interlaced else 0
        local_table = b""
        if local:
            lbits, local_table = table(local)
            flags |= 0x80 | (lbits - 1)
        out += b"\x2c" + struct.pack("<HHHHB", left, top, w, h, flags) + local_table
        data = lzw_encode(indices, 2)
        out += bytes([2]) + b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                                     for i in range(0, len(data), 255)) + b"\0"
    return out + b"\x3b"


def gif35(width, height, code_size):
    """The 35-byte shapes that once got past the GIF reader's limits."""
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + bytes([code_size, 2, 0x44, 1, 0, 0x3b]))


def png_bytes(width, height):
    """An RGBA PNG of a colour ramp, filter 0 on every row."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + b"".join(bytes([x * 16 % 256, y * 16 % 256, 128, 255 - x]) for x in range(width))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def jpeg_bytes():
    """A grey 8 x 8 baseline JPEG: one block, every coefficient zero, Huffman tables of one code."""
    def segment(marker, body):
        return bytes([0xff, marker]) + struct.pack(">H", len(body) + 2) + body
    table = bytes([1] + [0] * 15)
    return (b"\xff\xd8" + segment(0xdb, b"\0" + bytes([1] * 64))
            + segment(0xc0, bytes([8]) + struct.pack(">HH", 8, 8) + bytes([1, 1, 0x11, 0]))
            + segment(0xc4, b"\x00" + table + b"\x00") + segment(0xc4, b"\x10" + table + b"\x00")
            + segment(0xda, bytes([1, 1, 0, 0, 63, 0])) + b"\x3f" + b"\xff\xd9")


def progressive_jpeg(width, height, refinements):
    """A grey progressive JPEG: an empty DC scan, then AC refinement scans of end-of-band runs over every block."""
    def segment(marker, body):
        return bytes([0xff, marker]) + struct.pack(">H", len(body) + 2) + body
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = "".join("0" + "1" * 14 for _ in range((blocks + 32766) // 32767))
    bits += "1" * (-len(bits) % 8)
    runs = b"".join(bytes([int(bits[i:i + 8], 2)]) + (b"\0" if bits[i:i + 8] == "1" * 8 else b"")
                    for i in range(0, len(bits), 8))
    out = (b"\xff\xd8" + segment(0xdb, b"\0" + bytes([1] * 64))
           + segment(0xc2, bytes([8]) + struct.pack(">HH", height, width) + bytes([1, 1, 0x11, 0]))
           + segment(0xc4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")
           + segment(0xc4, b"\x10" + bytes([1] + [0] * 15) + b"\xe0")
           + segment(0xda, bytes([1, 1, 0, 0, 0, 0])))
    out += (segment(0xda, bytes([1, 1, 0, 1, 63, 0x10])) + runs) * refinements
    return out + b"\xff\xd9"


def bitfields_bmp(header_size, compression, masks, pixels):
    """A 32-bit BITFIELDS BMP of one row: masks after a 40-byte header, or inside a larger one."""
    mask_count = (4 if compression == 6 else 3) if header_size == 40 else (4 if header_size >= 56 else 3)
    mask_bytes = b"".join(struct.pack("<I", m) for m in masks[:mask_count])
    offset = 14 + header_size + (len(mask_bytes) if header_size == 40 else 0)
    header = struct.pack("<IiiHHIIiiII", header_size, len(pixels), 1, 1, 32, compression, 4 * len(pixels), 0, 0, 0, 0)
    header = (header + mask_bytes).ljust(header_size + (len(mask_bytes) if header_size == 40 else 0), b"\0")
    data = b"".join(struct.pack("<I", p) for p in pixels)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + data


def bmp_bytes(width, height, bits):
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(bytes([(x * 30 + y) % 256 for x in range(width * bits // 8)]).ljust(stride, b"\0")
                      for y in range(height))
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 0, 0, 0, 0) + pixels)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "seeds"

    write(os.path.join(root, "state"), "full", wrap_state(STATE))
    write(os.path.join(root, "state"), "empty", wrap_state('<Noctavelle version="0.9.73"/>'))
    write(os.path.join(root, "state"), "edited", wrap_state(STATE.replace(NOTES, NOTES_EDITED)))
    # A zero byte inside a value, read like any other stray byte.
    write(os.path.join(root, "state"), "zero-in-value",
          wrap_state(STATE).replace(b'<Noctavelle version="0.9.73"', b'<Noctavelle version="0.9\x0073"', 1))
    write(os.path.join(root, "notexml"), "notes", NOTES)
    write(os.path.join(root, "notexml"), "edited", NOTES_EDITED)
    write(os.path.join(root, "settings"), "full", json.dumps(SETTINGS, indent=2))
    write(os.path.join(root, "settings"), "empty", "{}")
    write(os.path.join(root, "customchords"), "two",
          '[{"name": "Wide", "family": "Custom", "allowInversions": true, "intervals": [0, 7, 16, 24]}, '
          '{"name": "Odd", "family": "Mine", "allowInversions": false, "intervals": [7, 0, 4]}]')
    write(os.path.join(root, "customchords"), "sparse", '[{"intervals": []}, 5, {"name": "Far", "intervals": [1e300, -999]}]')
    write(os.path.join(root, "keybindings"), "full",
          json.dumps({"shortcuts": SETTINGS["shortcuts"], "modifiers": SETTINGS["modifiers"]}))
    write(os.path.join(root, "desccache"), "plugin", DESCRIPTION)
    write(os.path.join(root, "scanlists"), "cache",
          "0|Serum 2|/usr/lib/vst3/Serum 2.vst3|MPE ready out of the box\r\n1|Zebra2|/v/Zebra2.vst3\r\n"
          "abc|X|/v/X.vst3|g|extra\r\n1|X\r\n\r\n")
    write(os.path.join(root, "scanlists"), "remote",
          '[{"name":"Serum","tier":"verified","notes":"x"},{"name":" ","tier":"not_synth","notes":"say \\"hi\\""},'
          '{"name":"B","tier":"compatible"},{"name":"C","tier":"Verified","notes":""}]')
    # Hostile shapes: escaped and half-escaped paths, a line of nothing but
    # separators, nothing but line breaks, bytes that are not UTF-8.
    write(os.path.join(root, "scanlists"), "escaped-paths",
          "0%|A|/v/a%7Cb%0Ac%0Dd%25.vst3|g\r\n1|B|/v/100%7C.vst3|\r\n2%|C|%|%\r\n3%%|D|%7|\r\n")
    write(os.path.join(root, "scanlists"), "separators", "0|Diva|/v/Diva.vst3|g\r\n" + "|" * 60000)
    write(os.path.join(root, "scanlists"), "line-breaks", "\r" * 20000 + "\n" * 20000 + "1|X|/x|\r\n")
    write(os.path.join(root, "scanlists"), "bytes", b"0|\xff\xfe\x00|/v/\xc3|\x80\r\n99999999999999999999|a|b")
    classify = os.path.join(root, "classify")
    write(classify, "effect-description", '{"Name":"X","Classes":[{"Sub Categories":["Fx","Delay"]}]}')
    write(classify, "mixed-description", '{"Sub Categories":["Fx","Delay","Instrument"]}')
    write(classify, "fx-cache",
          "Zz Unknown\n$ROOT/zz unknown.vst3|fx\n$ROOT/m.vst3| instrument \n$ROOT/m.vst3|fx\n"
          "$ROOT/described.vst3|maybe\n$ROOT|fx|fx\n")
    write(classify, "remote-rows",
          'Kontakt 7 \n[{"name":"Kontakt","tier":"verified","notes":"x"},{"name":" ","tier":"not_synth","notes":""},'
          '{"name":"zz","tier":"compatible","notes":"y"},{"name":"u-he zebra2 pro","tier":"not_synth"}]')
    write(classify, "all-at-once",
          'Serum 2 FX\n{"Sub Categories":["Reverb"]}\n$ROOT/described.vst3|fx\n'
          '{"name":"serum 2 fx","tier":"compatible","notes":"n"}')

    # The sample target's first byte picks the name: wav, aiff, flac, ogg, mp3, none.
    wav = wav_bytes()
    samples = os.path.join(root, "sample")
    write(samples, "wav", b"\0" + wav)
    write(samples, "wav-mono", b"\0" + wav_bytes(200, 1))
    write(samples, "aiff", b"\1" + aiff_bytes())
    write(samples, "readme", b"\5" + wav)
    write(samples, "rf64", b"\0" + rf64_bytes())
    write(samples, "aifc-tables", b"\1" + aifc_bytes())
    write(samples, "float-nan", b"\0" + float_wav_bytes())
    for index, name, args, suffix in ((2, "flac", ["flac", "-s", "-o", "OUT", "IN"], ".flac"),
                                      (3, "ogg", ["oggenc", "-Q", "-o", "OUT", "IN"], ".ogg"),
                                      (4, "mp3", ["lame", "--quiet", "-b", "32", "IN", "OUT"], ".mp3")):
        data = encoded(args, suffix, wav_bytes(2000, 2, 16000))
        if data is not None:
            write(samples, name, bytes([index]) + data)

    midi = os.path.join(root, "midi")
    write(midi, "notes", midi_seed(1, 0.0, 120.0, [(0, [0x90, 60, 100]), (10, [0xe0, 0, 64]),
                                                  (20, [0xd0, 80]), (40, [0x80, 60, 0])]))
    write(midi, "mpe", midi_seed(3, 4.0, 90.0, [(0, [0x91, 62, 90]), (5, [0xb1, 74, 20]),
                                                (9, [0xe1, 0, 70]), (30, [0x81, 62, 0])]))
    write(midi, "trigger", midi_seed(20, 8.0, 128.0, [(0, [0x90, 36, 100]), (60, [0x80, 36, 0]),
                                                      (70, [0xb0, 123, 0])]))

    # The audition target's first byte: even, a whole message; odd, the MIDI file alone.
    track = bytes([0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0, 0xff, 0x2f, 0])
    clip = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track
    audition = os.path.join(root, "audition")
    write(audition, "file", b"\1" + clip)
    message = json.dumps({"type": "AUDITION_UPDATE",
                          "payload": {"data": base64.b64encode(clip).decode("ascii"), "name": "clip"}})
    write(audition, "message", b"\0" + message.encode("utf-8"))

    # Note files: a small sketch with curves and lanes.
    mpe = {"format": "Noctavelle-MPE", "version": 2, "loopEndBeat": 8.0, "loopEndManual": False, "loopCount": 1.0,
           "notes": [{"noteNumber": 60, "startBeat": 0.0, "lengthBeats": 1.5, "velocity": 100, "releaseVelocity": 64,
                      "pitchPoints": [{"time": 0.0, "pitchOffset": 0.0, "handleInX": 0.0, "handleInY": 0.0,
                                       "handleOutX": 0.1, "handleOutY": 0.5, "handlesBroken": False},
                                      {"time": 1.0, "pitchOffset": 2.0, "handleInX": -0.1, "handleInY": 0.0,
                                       "handleOutX": 0.0, "handleOutY": 0.0, "handlesBroken": True}],
                      "pressurePoints": [{"t": 0.0, "v": 0.2}, {"t": 1.0, "v": 0.8}], "prEd": True},
                     {"noteNumber": 64, "startBeat": 2.0, "lengthBeats": 0.5, "velocity": 90, "releaseVelocity": 30,
                      "ghosted": True, "pitchPoints": [], "slidePoints": [{"t": 0.5, "v": 0.5}]}]}
    write(os.path.join(root, "mpefile"), "sketch", json.dumps(mpe))

    # MIDI files: two tracks at 480 ticks with a tempo change, and one timed in SMPTE frames.
    def chunk(events):
        return b"MTrk" + struct.pack(">I", len(events)) + events
    tempo_track = bytes([0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20, 0x87, 0x40, 0xff, 0x51, 3, 0x0f, 0x42, 0x40,
                         0, 0xff, 0x2f, 0])
    notes_track = bytes([0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0, 0x91, 64, 90, 0x81, 0x70, 0x91, 64, 0,
                         0, 0xff, 0x2f, 0])
    midifile = os.path.join(root, "midifile")
    write(midifile, "tempo-change", b"MThd" + struct.pack(">IHHH", 6, 1, 2, 480) + chunk(tempo_track)
          + chunk(notes_track))
    # Paint: byte 0 picks .mpe text (even) or raw notes (odd), then zoom, rows, scroll (2), row scroll, clean.
    view = bytes([0, 1, 4, 0, 0, 55, 0])
    write(os.path.join(root, "paint"), "sketch", view + json.dumps(mpe).encode("utf-8"))
    hostile = {"format": "Noctavelle-MPE", "version": 2, "notes": [
        {"noteNumber": 60, "startBeat": 0.0, "lengthBeats": 268435455.0, "velocity": 100,
         "pitchPoints": [{"time": 0.0, "pitchOffset": 1e38}, {"time": 1.0, "pitchOffset": -1e38}]},
        {"noteNumber": 62, "startBeat": 1.0, "lengthBeats": 0.01, "velocity": 100,
         "pitchPoints": [{"time": 0.5, "pitchOffset": 3.0}]},
        {"noteNumber": 64, "startBeat": 1e300, "lengthBeats": 1e300, "velocity": 100}]}
    write(os.path.join(root, "paint"), "hostile", view + json.dumps(hostile).encode("utf-8"))
    def raw_note(number, start, length, points):
        out = struct.pack("<Bdd", number, start, length) + bytes([len(points) << 1])
        for t, v in points:
            out += struct.pack("<dd", t, v) + b"\0"
        return out
    raw = bytes([1]) + view[1:] + raw_note(60, 0.0, 2.0 ** 28, [(0.0, 1e38), (1.0, 0.0)]) \
        + raw_note(61, 2.0, 0.001, [(0.5, 2.0)]) + raw_note(62, float("inf"), float("nan"), [(0.0, float("nan"))])
    write(os.path.join(root, "paint"), "raw", raw)
    # Once failed: a long note bent beyond float by two points at one time.
    write(os.path.join(root, "paint"), "found-beyond-float", base64.b64decode(
        "AQEEAAA3ADwAAAAAAAAAAAAAAAAAABRBBAAAAAAAAAAAsaEWKtLOANNHAAAAAAAA8D8AAAAAAADOzs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7O"
        "zs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs4AAAA9AAIAAAAAAAAAAAAAAAAAAPh/AA=="))
    write(midifile, "smpte", b"MThd" + struct.pack(">IHHH", 6, 0, 1, 0xe728) + chunk(notes_track))
    # SMPTE timing with many tempo events, the later track's lying before the earlier's.
    late = b"".join(bytes([0x81, 0x00 if i == 0 else 0x01, 0xff, 0x51, 3, 0x07, 0xa1, 0x20]) for i in range(300))
    early = b"".join(bytes([0 if i == 0 else 1, 0xff, 0x51, 3, 0x0f, 0x42, 0x40]) for i in range(300))
    write(midifile, "smpte-tempo-storm", b"MThd" + struct.pack(">IHHH", 6, 1, 3, 0xe728)
          + chunk(late + bytes([0, 0xff, 0x2f, 0])) + chunk(early + bytes([0, 0xff, 0x2f, 0])) + chunk(notes_track))
    # One tick a quarter note and the longest step a file can say: a note 2^28 - 1 beats long.
    longest = bytes([0xff, 0xff, 0xff, 0x7f])
    write(midifile, "long-note", b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1)
          + chunk(bytes([0, 0x90, 60, 100]) + longest + bytes([0x80, 60, 0, 0, 0xff, 0x2f, 0])))
    # Running status over thousands of controller changes, the shape of a
    # file refused for its event count; and sysex, meta and system common
    # messages whose lengths the event count must step over as the reader does.
    controllers = bytes([0, 0x90, 60, 100, 0, 0xb0, 1, 0]) + bytes([1, 1, 0x40]) * 5000 + bytes([1, 0x80, 60, 0])
    write(midifile, "running-status-controllers", b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + chunk(controllers))
    lengths = bytes([0, 0xf0, 0x81, 0x03, 0x43, 0x12, 0x00, 0xf7, 0, 0xf0, 0x05, 0x01, 0x02, 0x90, 60, 64,
                     0, 0xff, 0x01, 0x83, 0x00]) + b"x" * 16 + bytes([0, 0xf2, 1, 2, 0, 0xf6, 0, 0x3e, 0x40,
                                                                       0x10, 0x80, 60, 0, 0xff, 0x7f])
    write(midifile, "sysex-meta-lengths", b"RIFF\0\0\0\0RMIDdata\0\0\0\0" + b"MThd"
          + struct.pack(">IHHH", 6, 1, 3, 96) + b"XFIH" + struct.pack(">I", 2) + b"ab" + chunk(lengths)
          + chunk(notes_track))
    long_clip = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1) + chunk(
        bytes([0, 0x90, 60, 100]) + longest + bytes([0x80, 60, 0, 0, 0xff, 0x2f, 0]))
    write(audition, "long-note", b"\0" + json.dumps(
        {"type": "AUDITION_UPDATE", "payload": {"data": base64.b64encode(long_clip).decode("ascii"),
                                                "name": "Loop \\uD83C\\uDFB5"}}).replace("\\\\u", "\\u").encode("utf-8"))

    # GIFs: an animation with every disposal, transparency, interlace and a
    # local table, and a larger picture whose LZW table fills and clears.
    gif = os.path.join(root, "gif")
    four = [0xff0000, 0x00ff00, 0x0000ff, 0xffffff]
    write(gif, "animation", gif_bytes(8, 6, four, [
        (0, 0, 8, 6, [(x + y) % 4 for y in range(6) for x in range(8)], 5, 1, None, False, None),
        (2, 1, 4, 4, [i % 3 for i in range(16)], 0, 2, 0, True, None),
        (0, 0, 3, 3, [1] * 9, 1, 3, 2, False, [0x123456, 0x654321, 0xabcdef]),
        (5, 3, 3, 3, [2] * 9, 7, 0, None, True, None)]))
    write(gif, "noise", gif_bytes(64, 64, four, [
        (0, 0, 64, 64, [(i * 7919 >> 3) % 4 for i in range(4096)], 10, 0, None, False, None)], loop=False))

    write(gif, "screen-65535-wide", gif35(65535, 65535, 2))
    write(gif, "lzw-code-size-12", gif35(16, 16, 12))
    # Work without pixels: image descriptors past the frame limit, and an
    # image of nothing but clear codes before its one pixel.
    header = gif35(1, 1, 2)[:19]
    write(gif, "descriptors", header + b"\x2c\0\0\0\0\1\0\1\0\0\2\0" * 300 + b"\x3b")
    clears = bytes([0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80]) * 1000  # eight 9-bit clear codes each
    write(gif, "clear-codes", header + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x08"
          + b"".join(bytes([len(clears[i:i + 255])]) + clears[i:i + 255] for i in range(0, len(clears), 255))
          + b"\0\x3b")

    # Pictures for the reference image: one of each kind, and the damaged
    # shapes that once ended the program (cut short, claiming too much).
    image = os.path.join(root, "image")
    png = png_bytes(12, 9)
    write(image, "png", png)
    write(image, "png-cut", png[:74])
    huge_header = b"IHDR" + struct.pack(">II", 20000, 20000) + png[24:29]
    write(image, "png-huge", png[:12] + huge_header + struct.pack(">I", zlib.crc32(huge_header)) + png[33:])
    write(image, "jpeg", jpeg_bytes())
    write(image, "jpeg-cut", jpeg_bytes()[:120])
    write(image, "bmp-24", bmp_bytes(5, 3, 24))
    write(image, "bmp-32", bmp_bytes(3, 2, 32))
    write(image, "gif-animation", gif_bytes(4, 4, four, [
        (0, 0, 4, 4, [i % 4 for i in range(16)], 5, 2, None, False, None),
        (1, 1, 2, 2, [1, 2, 3, 0], 5, 0, 0, False, None)]))
    write(image, "gif-screen-65535-wide", gif35(65535, 65535, 2))
    # Progressive scans that visit every block, and the BITFIELDS headers
    # image editors write for 32-bit pictures.
    write(image, "jpeg-progressive-one-scan", progressive_jpeg(64, 32, 0))
    write(image, "jpeg-progressive-many-scans", progressive_jpeg(4096, 4096, 64))
    write(image, "bmp-bitfields-40", bitfields_bmp(40, 3, [0xff0000, 0xff00, 0xff], [0x112233, 0x445566]))
    write(image, "bmp-alphabitfields-40", bitfields_bmp(40, 6, [0xff0000, 0xff00, 0xff, 0xff000000], [0x80112233, 0]))
    write(image, "bmp-bitfields-v4", bitfields_bmp(108, 3, [0xff0000, 0xff00, 0xff, 0xff000000], [0xff112233, 0]))
    write(image, "bmp-bitfields-v5-565", bitfields_bmp(124, 3, [0xf800, 0x7e0, 0x1f, 0], [0xf800, 0x0410]))

    # Huge, tiny and non-finite numbers in every note field.
    write(os.path.join(root, "mpefile"), "extreme-numbers",
          '{"notes": [{"noteNumber": 1e300, "startBeat": 1.7e308, "lengthBeats": 1.7e308, "velocity": -1e38,'
          ' "pitchPoints": [{"time": -1e308, "pitchOffset": 1e38, "handleInY": -1e300, "handleOutY": 5e-324}]},'
          ' {"startBeat": 1e300, "lengthBeats": 4.9e-324, "pressurePoints": [{"t": 1e308, "v": -1e308}]},'
          ' {"startBeat": -1e300, "lengthBeats": 268435455}]}')
    # A note of long lanes: points that take about as much room in a saved
    # sketch as in the file.
    lane = [{"t": i / 4095.0, "v": 0.5} for i in range(0, 4096, 8)]
    write(os.path.join(root, "mpefile"), "full-lanes", json.dumps(
        {"format": "Noctavelle-MPE", "version": 2, "notes": [
            {"noteNumber": 60, "startBeat": 0.0, "lengthBeats": 4.0, "pitchPoints": [],
             "pressurePoints": lane, "slidePoints": lane, "panPoints": lane}]}))
    write(os.path.join(root, "state"), "extreme-numbers", wrap_state(
        '<Noctavelle><Notes><Note nn="1e300" start="1.7e308" len="1.7e308"><PP t="-1e308" p="1e38" hiy="-1e300"/>'
        '</Note><Note start="1e300" len="4.9e-324"/><Note start="-1e300" len="268435455"/></Notes></Noctavelle>'))
    write(os.path.join(root, "notexml"), "extreme-numbers",
          '<Notes><Note nn="60" start="1.7e308" len="1.7e308"><PP t="0" p="1e38" hoy="5e307"/></Note>'
          '<Note start="1e300" len="4.9e-324"/></Notes>')

    # Strings in single quotes, which the framework's parser takes too.
    write(os.path.join(root, "settings"), "single-quotes", '{"rightClickMode": 1, "x": \'"\', "y": [[[1]]]}')
    write(os.path.join(root, "customchords"), "single-quotes", "['\"', [[[0]]], {\"name\": 'x'}]")
    write(os.path.join(root, "keybindings"), "single-quotes", '{"shortcuts": {"toolCut": {"key": \'"\'}}, "m": [[[]]]}')


if __name__ == "__main__":
    main()
