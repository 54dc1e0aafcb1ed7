#!/bin/sh
# The desktop's file chooser as the tests play it, run by the framework
# under the name zenity or kdialog with their own arguments. It shows no
# window: it writes its name and arguments, one a line, to the file
# $NOCTAVELLE_CHOOSER_ARGUMENTS names, and answers with the bytes of the file
# $NOCTAVELLE_CHOOSER_ANSWER names, as they are (a path, zenity 3's "(null)",
# zenity 4's raw bytes), and a line break, as both print. Without that file
# the person cancelled: exit 1, nothing printed.
#
# Beside the answer, "pid" gets this run's process id, and a file "ending"
# may change how the run ends: "open" stays open (until ended, or a minute),
# "exit N" answers and exits with N, "killed" answers and is killed,
# "child" answers and leaves a child holding its output for half a minute
# (its id in "child"), "endless" prints its answer over and over without
# end, and "stuck PATH" reads the file PATH (one on a share that stopped
# answering holds it in the kernel, where not even SIGKILL ends it until
# the share answers). The arguments are written beside their file and
# renamed into it, so a test that looks meanwhile finds either none or all
# of them.
here="${NOCTAVELLE_CHOOSER_ANSWER%/*}"
ending=$(cat "$here/ending" 2>/dev/null)
echo $$ > "$here/pid"
printf '%s\n' "${0##*/}" "$@" > "$NOCTAVELLE_CHOOSER_ARGUMENTS.$$"
mv -f "$NOCTAVELLE_CHOOSER_ARGUMENTS.$$" "$NOCTAVELLE_CHOOSER_ARGUMENTS"
[ "$ending" = open ] && exec sleep 60
[ "$ending" = endless ] && exec yes "$(cat "$NOCTAVELLE_CHOOSER_ANSWER")"
case "$ending" in "stuck "*) exec cat "${ending#stuck }" > /dev/null ;; esac
[ -f "$NOCTAVELLE_CHOOSER_ANSWER" ] || exit 1
cat "$NOCTAVELLE_CHOOSER_ANSWER"
echo
case "$ending" in
    "exit "*) exit "${ending#exit }" ;;
    killed) kill -KILL $$ ;;
    child) sleep 30 & echo $! > "$here/child" ;;
esac
exit 0
