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
  # A pipeline's status alone hides which of its commands failed.
  local pipeline=""
  case $statuses in *" "*) pipeline=", pipeline statuses: $statuses" ;; esac
  printf '%s: line %s%s: "%s" failed (exit %s%s)\n' "${file#./}" "$line" "$where" "$command" \
    "$status" "$pipeline" >&2
}
trap 'report_failure $? "${PIPESTATUS[*]}" "$LINENO" "$BASH_COMMAND"' ERR

# For steps whose own output (a log) is shown first: says what failed, then stops.
fail() {
  printf '%s: %s\n' "$(basename "$0")" "$*" >&2
  exit 1
}
