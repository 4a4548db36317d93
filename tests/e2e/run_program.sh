#!/usr/bin/env bash
# usage: run_program.sh KZ STRUCTURE OUTPUT_FOLDER
#
# Runs the program as a user would: without a display, and under Xvfb when that is installed. Each
# run has a fresh settings folder, opens the structure, must stay up, must exit with 0 on SIGTERM,
# must write nothing to standard error but the event log's notes of normal work, and must write
# nothing into the program's own folder. Under Xvfb a screenshot of the whole screen
# is left in OUTPUT_FOLDER/frame.png. Prints the processor time that the idle program used.
set -euo pipefail

# Under Xvfb the script runs itself again, with this first.
under_xvfb=false
if [[ $1 == --under-xvfb ]]; then
  under_xvfb=true
  shift
fi
program=$1
structure=$2
output=$3
mkdir -p "$output"
# A program built with the sanitizers reports what the host's libraries leave behind.
export LSAN_OPTIONS=print_suppressions=0:suppressions=$(dirname "$(realpath "$0")")/host_leaks.supp

fail() {
  echo "run_program: $*" >&2
  exit 1
}

# Seconds of processor time, user and system, that the process has used so far.
cpu_seconds() {
  awk -v tick="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / tick }' "/proc/$1/stat"
}

# run_once NAME [COMMAND...]: the program under the command, from start to SIGTERM.
run_once() {
  local name=$1
  shift
  local home
  home=$(mktemp -d)
  local data=${structure%.*}.KZD
  rm -f "$data"
  local started=$output/$name.started
  touch "$started"
  KZ_HOME=$home "$@" "$program" "$structure" 2>"$output/$name.stderr" &
  local pid=$!
  # Opening the structure makes its data file. A build with the sanitizers on a busy machine can take
  # a long while to get there, so the wait is generous; what is tested is that it stays up after.
  for _ in $(seq 1200); do
    [[ -e $data ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -e $data ]] || fail "$name: the program did not open the structure: $(cat "$output/$name.stderr")"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$name: the program did not stay up: $(cat "$output/$name.stderr")"

  local before after
  before=$(cpu_seconds "$pid")
  sleep 3
  after=$(cpu_seconds "$pid")
  echo "$name: idle for 3 s, used $(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", b - a }') s of processor time"
  if $under_xvfb; then import -window root "$output/frame.png"; fi

  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "$name: SIGTERM ended the program with status $status"
  # The event log's notes of normal work (the web server started and stopped) are no complaint;
  # its warnings and errors are, and so is anything else.
  local complaints entry='^[0-9-]+ [0-9:]+ [^:]+: '
  complaints=$({
    grep -Ev "$entry" "$output/$name.stderr"
    grep -E "$entry(warning|error)( 0x|: )" "$output/$name.stderr"
  } || true)
  [[ -z $complaints ]] || fail "$name: the program complained: $complaints"
  local written
  written=$(find "$(dirname "$program")" -mindepth 1 -maxdepth 1 -newer "$started")
  [[ -z $written ]] || fail "$name: the program wrote beside itself: $written"
  rm -rf "$home"
}

if $under_xvfb; then
  run_once xvfb
  exit
fi

# start_xvfb: starts a server of our own and sets xvfb_pid and xvfb_display. The server picks a free
# display itself and writes its number once it is ready: a number chosen beforehand could be taken
# by another server that starts at the same moment.
start_xvfb() {
  local number_file=$output/xvfb.display
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" 2>"$output/xvfb.stderr" &
  xvfb_pid=$!
  for _ in $(seq 1200); do
    (($(wc -l <"$number_file") > 0)) && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "xvfb: the server ended: $(cat "$output/xvfb.stderr")"
    sleep 0.1
  done
  (($(wc -l <"$number_file") > 0)) || fail "xvfb: the server did not get ready"
  xvfb_display=:$(cat "$number_file")
}

run_once headless env -u DISPLAY -u WAYLAND_DISPLAY
if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  rm -f "$output/frame.png"
  start_xvfb
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  DISPLAY=$xvfb_display "$0" --under-xvfb "$program" "$structure" "$output"
  [[ -s $output/frame.png ]] || fail "xvfb: no screenshot"
else
  echo "xvfb: skipped, Xvfb or import is missing"
fi
