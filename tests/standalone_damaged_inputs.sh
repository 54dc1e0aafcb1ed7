#!/bin/sh
# Checks the standalone program from outside against damaged input, each time
# in a throw-away home folder:
#   - it starts and closes with a settings.json, a custom_chords.json and a
#     saved state that would each have brought it down (nesting hidden behind
#     single quotes, a note bent by 1e38 semitones);
#   - it takes an audition clip over the WebSocket holding one note 2^28-1
#     ticks long at 1 tick a quarter note, and stays under 1 GB of memory;
#   - interrupted, it still writes the sketch into its settings file (the
#     framework's own save runs only when the window is closed);
#   - with the service named by a host name that is never resolved (its name
#     server takes the query and keeps silent), it closes at once and cleanly.
# Needs an X display (the suite runs in Xvfb).
#   tests/standalone_damaged_inputs.sh PROGRAM
set -eu
program=$1

# Every test program that makes a processor listens on the audition port, so
# while the suite runs it is seldom free: where the system allows, the check
# runs in a network of its own, with only its own loopback. The display is
# reached through its socket file, which the private network leaves alone.
# Its own view of /etc names 127.0.0.1 as the only name server.
if [ -z "${DAMAGED_INPUTS_PRIVATE_NET:-}" ] && command -v unshare >/dev/null 2>&1 \
   && command -v ip >/dev/null 2>&1 && unshare -rnm true 2>/dev/null; then
    DAMAGED_INPUTS_PRIVATE_NET=1 exec unshare -rnm sh "$0" "$@"
fi
if [ -n "${DAMAGED_INPUTS_PRIVATE_NET:-}" ]; then
    ip link set lo up
    names=$(mktemp -d)
    trap 'rm -rf "$names"' EXIT
    printf 'nameserver 127.0.0.1\noptions timeout:30 attempts:1\n' >"$names/resolv.conf"
    printf 'passwd: files\ngroup: files\nhosts: files dns\n' >"$names/nsswitch.conf"
    if mount --bind "$names/resolv.conf" /etc/resolv.conf \
       && { [ ! -e /etc/nsswitch.conf ] || mount --bind "$names/nsswitch.conf" /etc/nsswitch.conf; }; then
        export DAMAGED_INPUTS_SILENT_NAMES=1
    fi
fi

python3 - "$program" <<'EOF'
import base64, os, re, shutil, signal, socket, struct, subprocess, sys, tempfile, time

program = sys.argv[1]
port = 9878
depth = 100000
failures = []


def deep_after(prefix, suffix):
    return prefix + "[" * depth + "]" * depth + suffix


def juce_base64(data):
    # The framework's own form for a block of bytes in a settings file: the
    # byte count, a dot, then six bits a character, least significant first.
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(table[(bits >> (6 * i)) & 63] for i in range(count)))


def standalone_settings_with_huge_bend():
    text = ('<?xml version="1.0" encoding="UTF-8"?> <Noctavelle><Notes>'
            '<Note nn="60" start="1" len="2"><PP t="0" p="1e38"/><PP t="1" p="-1e38"/></Note>'
            '</Notes></Noctavelle>').encode()
    state = b"VC2!" + struct.pack("<i", len(text)) + text + b"\0"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n'
            '  <VALUE name="filterState" val="%s"/>\n</PROPERTIES>\n' % juce_base64(state))


def juce_base64_decode(text):
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    size, chars = text.split(".", 1)
    bits = sum(table.index(c) << (6 * i) for i, c in enumerate(chars))
    return (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")


def one_note_clip(pitch, ticks):
    # One track at 1 tick a quarter note: the note on, then off `ticks` later.
    def vlq(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, 0x80 | (value & 0x7F))
            value >>= 7
        return bytes(out)
    events = (vlq(0) + bytes([0x90, pitch, 0x64]) + vlq(ticks) + bytes([0x80, pitch, 0]) + vlq(0)
              + b"\xff\x2f\x00")
    midi = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1) + b"MTrk" + struct.pack(">I", len(events)) + events
    payload = base64.b64encode(midi).decode()
    return '{"type":"AUDITION_UPDATE","payload":{"data":"%s","name":"clip"}}' % payload


def longest_note_clip():
    # Note 60, 2^28-1 ticks long: the longest step a file can say.
    return one_note_clip(60, (1 << 28) - 1)


def send_websocket_text(text):
    sock = socket.create_connection(("127.0.0.1", port), timeout=5)
    key = base64.b64encode(os.urandom(16)).decode()
    sock.sendall(("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (port, key)).encode())
    reply = b""
    while b"\r\n\r\n" not in reply:
        chunk = sock.recv(4096)
        if not chunk:
            raise RuntimeError("the server closed the handshake")
        reply += chunk
    if b" 101 " not in reply.split(b"\r\n")[0]:
        raise RuntimeError("handshake refused: %r" % reply[:80])
    data = text.encode()
    mask = os.urandom(4)
    header = bytes([0x81])
    if len(data) < 126:
        header += bytes([0x80 | len(data)])
    elif len(data) < 65536:
        header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
    else:
        header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
    masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
    sock.sendall(header + mask + masked)
    # A close frame, masked, without a reason.
    sock.sendall(bytes([0x88, 0x80]) + os.urandom(4))
    sock.close()


def window_shown():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return '"Noctavelle"' in tree


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def port_is_taken():
    probe = socket.socket()
    try:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        probe.bind(("127.0.0.1", port))
        return False
    except OSError:
        return True
    finally:
        probe.close()


def wait_for_free_port():
    # Test programs elsewhere on the machine may hold it for a while.
    until = time.monotonic() + 20
    while port_is_taken():
        if time.monotonic() > until:
            return False
        time.sleep(0.5)
    return True


def listens_on_port(pid):
    listing = subprocess.run(["ss", "-ltnpH", "sport = :%d" % port], capture_output=True, text=True).stdout
    return "pid=%d," % pid in listing


def run(name, files, during=None, after=None, service="http://127.0.0.1:9", close_within=15):
    home = tempfile.mkdtemp(prefix="noctavelle-damaged-")
    try:
        for path, text in files.items():
            full = os.path.join(home, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   NOCTAVELLE_SERVICE_URL=service)
        log = open(os.path.join(home, "out.log"), "w")
        began = time.monotonic()
        process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
        result = "ok"
        try:
            while not window_shown():
                if process.poll() is not None:
                    raise RuntimeError("exited early with %d" % process.returncode)
                if time.monotonic() - began > 20:
                    raise RuntimeError("no window within 20 s")
                time.sleep(0.1)
            shown = time.monotonic() - began
            extra = during(process) if during else ""
            # The framework quits its event loop on an interrupt, as on a
            # closed window.
            process.send_signal(signal.SIGINT)
            asked = time.monotonic()
            try:
                code = process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                raise RuntimeError("did not close within 15 s")
            if code != 0:
                raise RuntimeError("closed with exit code %d" % code)
            if time.monotonic() - asked > close_within:
                raise RuntimeError("took %.1f s to close" % (time.monotonic() - asked))
            if after:
                extra += after(home)
            result = "started (window after %.1f s) and closed%s" % (shown, extra)
        except Exception as e:
            result = "FAILED: %s" % e
            failures.append(name)
            if process.poll() is None:
                process.kill()
                process.wait()
            log.flush()
            with open(os.path.join(home, "out.log")) as f:
                tail = f.read()[-2000:]
            if tail:
                result += "\n    output: " + tail.replace("\n", "\n    ")
        print("%-36s %s" % (name + ":", result), flush=True)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def wait_until_listening(process):
    # The server starts listening on its own thread, which a loaded machine
    # may run after the window has shown.
    until = time.monotonic() + 5.0
    while not listens_on_port(process.pid):
        if time.monotonic() > until:
            raise RuntimeError("another program took port %d first" % port)
        time.sleep(0.1)
    time.sleep(1.0)


def audition_longest_note(process):
    wait_until_listening(process)
    send_websocket_text(longest_note_clip())
    # The editor's timer takes the clip into the sketch and paints it.
    peak = 0.0
    until = time.monotonic() + 4.0
    while time.monotonic() < until:
        if process.poll() is not None:
            raise RuntimeError("exited with %d after the clip" % process.returncode)
        peak = max(peak, rss_mb(process.pid))
        time.sleep(0.05)
    if peak >= 1024.0:
        raise RuntimeError("resident memory reached %.0f MB" % peak)
    return "; peak VmRSS %.0f MB after the clip" % peak


def audition_note_97(process):
    wait_until_listening(process)
    send_websocket_text(one_note_clip(97, 4))
    # The editor's timer takes the clip into the sketch.
    time.sleep(2.0)
    return ""


def unanswered_name_query(names):
    def during(process):
        # The editor's update check asks for the service's address at once.
        names.settimeout(10)
        try:
            names.recvfrom(512)
        except socket.timeout:
            raise RuntimeError("no name query within 10 s")
        time.sleep(0.5)
        return "; its name query went unanswered"
    return during


def note_97_saved(home):
    with open(os.path.join(home, ".config/Noctavelle.settings")) as f:
        settings = f.read()
    found = re.search(r'<VALUE name="filterState" val="([^"]*)"', settings)
    if not found:
        raise RuntimeError("no sketch in the settings file")
    if b'nn="97"' not in juce_base64_decode(found.group(1)):
        raise RuntimeError("the saved sketch lacks the clip's note")
    return "; the sketch is in its settings"


if not os.access(program, os.X_OK):
    sys.exit("no program at %s" % program)

run("settings.json, hidden nesting",
    {".config/Noctavelle/settings.json": deep_after('{"rightClickMode": 1, "x": \'"\', "y": ', "}")})
run("custom_chords.json, hidden nesting",
    {".config/Noctavelle/custom_chords.json": deep_after("['\"', ", "]")})
run("saved state, note bent by 1e38",
    {".config/Noctavelle.settings": standalone_settings_with_huge_bend()})
for name, during, after in (("audition clip, note 2^28-1 ticks", audition_longest_note, None),
                            ("sketch kept when interrupted", audition_note_97, note_97_saved)):
    if not wait_for_free_port():
        print("%s: SKIPPED, port %d stayed taken by another program" % (name, port))
        failures.append(name)
    else:
        run(name, {}, during, after)

if os.environ.get("DAMAGED_INPUTS_SILENT_NAMES"):
    names = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    names.bind(("127.0.0.1", 53))
    run("service by name, silent name server", {}, unanswered_name_query(names),
        service="http://service.noctavelle.test", close_within=3)
else:
    print("service by name, silent name server: skipped, no private network with its own name server")

sys.exit(1 if failures else 0)
EOF
