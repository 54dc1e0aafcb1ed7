#!/bin/sh
# Runs a command on a new display of its own, for tests that change what the
# whole display shares (its keyboard layout, its key repeat). The display it
# was started from is left as it was; the command learns which display is its
# own from NOCTAVELLE_OWN_DISPLAY.
set -u
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    sh -c 'NOCTAVELLE_OWN_DISPLAY="$DISPLAY" exec "$@"' sh "$@"
