#!/usr/bin/env bash
# usage: browser_forms.sh BIN_FOLDER OUTPUT_FOLDER
#
# Serves an application of books with the program, drives its pages in headless Chromium
# (browser_forms.py says what it does), then ends the program and looks in the data file for what
# the browser accepted and for nothing of what it cancelled. The screenshots stay in OUTPUT_FOLDER.
set -euo pipefail

bin=$1
output=$2
here=$(dirname "$(realpath "$0")")
mkdir -p "$output"
rm -f "$output"/*.png
export LSAN_OPTIONS=print_suppressions=0:suppressions=$here/../host_leaks.supp

fail() {
  echo "browser_forms: $*" >&2
  exit 1
}

chromium=$(command -v chromium || command -v chromium-browser || true)
[[ -n $chromium ]] || fail "no chromium"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }; rm -rf "$work"' EXIT
cp -r "$here/app" "$work/app"
sed -i "s/@PORT@/$port/" "$work/app/application.yaml"
mkdir -p "$work/site"
designer=$(head -c 9 /dev/urandom | base64 | tr -d '/+=')
clerk=$(head -c 9 /dev/urandom | base64 | tr -d '/+=')
KZ_DESIGNER_PASSWORD=$designer KZ_CLERK_PASSWORD=$clerk \
  "$bin/kzbuild" application "$work/app" "$work/site/Library.KZB" >"$output/kzbuild.log" 2>&1 ||
  fail "kzbuild: $(cat "$output/kzbuild.log")"

KZ_HOME=$(mktemp -d -p "$work") env -u DISPLAY -u WAYLAND_DISPLAY "$bin/KZ" "$work/site/Library.KZB" \
  2>"$output/stderr" &
pid=$!
url=http://127.0.0.1:$port
for _ in $(seq 100); do
  curl -s -o /dev/null "$url/KZBlank" && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$output/stderr")"
  sleep 0.1
done

python3 "$here/browser_forms.py" "$chromium" "$url" "$output" "$clerk"

kill -TERM "$pid"
wait "$pid" || fail "the program did not exit with 0 on SIGTERM: $(cat "$output/stderr")"
pid=

# The data file holds its texts in the engine's own characters.
data=$work/site/Library.KZD
contains() {
  python3 -c 'import sys; sys.exit(0 if sys.argv[2].encode("mac_roman") in open(sys.argv[1], "rb").read() else 1)' "$data" "$1"
}
contains "Café crème" || fail "the accepted title is not in the data file"
contains "Added by a browser" || fail "the added record is not in the data file"
contains "Saved by a picture" || fail "the record saved by a click on a picture is not in the data file"
contains "Never saved" && fail "the cancelled record is in the data file"
echo "browser_forms: the data file holds what the browser accepted"
