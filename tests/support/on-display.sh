#!/bin/sh
# Runs a command in a window on a virtual display of its own and exits with the command's own
# status. xvfb-run now and then fails to remove its folder once the display has closed (its exit
# 5) after a command that ran fine; a test judges the command, not that clean-up.
#   on-display.sh FIRST_DISPLAY SCREEN COMMAND [ARGUMENTS...]
first=$1 screen=$2
shift 2
status=$(mktemp) || exit 1
xvfb-run -a -n "$first" -s "-screen 0 $screen" sh -c '"$@"; echo $? > "$0"' "$status" "$@"
wrapper=$?
code=$(cat "$status")
rm -f "$status"
[ -n "$code" ] && exit "$code"
exit "$wrapper"
