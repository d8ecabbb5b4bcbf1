# Sourced first by every script here. Under `set -e` a failing step ends a script without a word
# (a failing command substitution most of all), so each failure names its script, line and command
# before the script stops. errtrace (-E) carries the trap into functions, subshells and command
# substitutions; a failure inside a substitution is named there, and the line that used it after.
set -eEuo pipefail

report_failure() {
  local status=$1 statuses=$2 line=$3 command=$4
  local file=${BASH_SOURCE[1]:-$0}
  # A function that failed is trapped again where it was called: one message is enough.
  [ "${_reported_failure:-}" = "$BASH_SUBSHELL $status $command" ] && return
  _reported_failure="$BASH_SUBSHELL $status $command"
  local where=""
  [ "$BASH_SUBSHELL" -gt 0 ] && where=" (in a subshell)"
  # Bash names only a pipeline's last command: its statuses and the line's text tell which failed.
  local pipeline=""
  case $statuses in *" "*) pipeline=", pipeline statuses: $statuses" ;; esac
  printf '%s: line %s%s: "%s" failed (exit %s%s)\n' "${file#./}" "$line" "$where" "$command" \
    "$status" "$pipeline" >&2
  if [ -n "$pipeline" ] && [ "$file" = "$0" ]; then
    printf '  the line reads: %s\n' "$(sed -n "${line}s/^[[:space:]]*//p" "$_failing_script" 2> /dev/null || true)" >&2
  fi
}
# The scripts change folder at once; the line's text is read from where the script lies.
_failing_script=$(realpath "$0" 2> /dev/null || echo "$0")
trap 'report_failure $? "${PIPESTATUS[*]}" "$LINENO" "$BASH_COMMAND"' ERR

# For steps whose own output (a log) is shown first: says what failed, then stops.
fail() {
  printf '%s: %s\n' "$(basename "$0")" "$*" >&2
  exit 1
}
