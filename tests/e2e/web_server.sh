#!/usr/bin/env bash
# usage: web_server.sh BIN_FOLDER OUTPUT_FOLDER
#
# Runs the program with an application whose web server starts when it opens, and fetches from it
# with curl on the loopback: a large file arrives intact, the server's own pages answer, and no
# path leads to a file outside the web root or to the engine's own files. A second run serves an
# application whose designer has a password: browsers are asked for theirs.
set -euo pipefail

bin=$1
output=$2
mkdir -p "$output"
export LSAN_OPTIONS=print_suppressions=0:suppressions=$(dirname "$(realpath "$0")")/host_leaks.supp

fail() {
  echo "web_server: $*" >&2
  exit 1
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
work=$(mktemp -d)
pid=
pid2=
trap 'for p in $pid $pid2; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/site"
sed "s/@PORT@/$port/" "$(dirname "$0")/web/application.yaml" >"$work/app/application.yaml"

head -c 10485760 /dev/urandom >"$work/site/large.bin"
echo "a page" >"$work/site/page.html"
echo "outside" >"$work/outside.txt"
cp -r "$(dirname "$0")/web/methods" "$(dirname "$0")/web/database" "$work/app/"
echo "<P>[vGreeting]</P>" >"$work/site/greeting.shtml"
echo "<P>[vText]|[vFile]</P>" >"$work/site/posted.shtml"
printf "file contents" >"$work/upload.txt"
"$bin/kzbuild" application "$work/app" "$work/site/Notes.KZB" >"$output/kzbuild.log" 2>&1 ||
  fail "kzbuild: $(cat "$output/kzbuild.log")"

home=$(mktemp -d -p "$work")
KZ_HOME=$home env -u DISPLAY -u WAYLAND_DISPLAY "$bin/KZ" "$work/site/Notes.KZB" \
  2>"$output/stderr" &
pid=$!

# await_server PID STDERR: waits until the server at $url answers, failing when the program ends.
await_server() {
  for _ in $(seq 100); do
    curl -s -o /dev/null "$url/KZBlank" && return
    kill -0 "$1" 2>/dev/null || fail "the program ended: $(cat "$2")"
    sleep 0.1
  done
}

url=http://127.0.0.1:$port
await_server "$pid" "$output/stderr"

# status PATH [CURL_OPTION...]: the status of the reply.
status() {
  local path=$1
  shift
  curl -s --path-as-is -o /dev/null -w '%{http_code}' "$@" "$url$path"
}

curl -s -o "$work/fetched.bin" "$url/KZBin/large.bin"
cmp -s "$work/site/large.bin" "$work/fetched.bin" || fail "the 10 MB file did not arrive intact"
[[ $(curl -s "$url/KZBin/page.html") == "a page" ]] || fail "the page did not arrive"
[[ $(status /KZBlank) == 200 ]] || fail "/KZBlank did not answer 200"
[[ $(status /KZStats) == 200 ]] || fail "the statistics are not open while the designer has no password"
[[ $(status /large.bin -I) == 200 ]] || fail "HEAD did not answer 200"
[[ $(status /page.html -X DELETE) == 400 ]] || fail "DELETE did not answer 400"
[[ $(status /KZBin/missing.html) == 404 ]] || fail "a missing file did not answer 404"
for path in /KZBin/../outside.txt /KZBin/%2e%2e/outside.txt /KZBin/_/../outside.txt \
  /KZBin/__/outside.txt "/KZBin/..%5Coutside.txt" /KZBin/Notes.KZB /KZBin/Notes.KZD \
  "/KZBin/$work/outside.txt" /KZBin/page.html%00.txt; do
  [[ $(status "$path") == 404 ]] || fail "$path was not refused"
done
# A method by URL, with what follows its name as $1; its page has the tags filled in, escaped.
greeting=$(curl -s "$url/KZAction/Greet/World")
[[ $greeting == "<P>Hello &#60;/World&#62;</P>" ]] || fail "the method by URL gave: $greeting"
# Posted forms, URL-encoded and multipart. A value a browser sends never becomes live HTML.
posted=$(curl -s --data "vText=%01%3CB%3Ebold%3C%2FB%3E&vFile=none" "$url/KZCgi/form")
[[ $posted == "<P>&#60;B&#62;bold&#60;/B&#62;|none</P>" ]] || fail "the URL-encoded form gave: $posted"
# A multipart value is the browser's own text: a '%' in it is no escape.
posted=$(curl -s -F "vText=multi %41 part" -F "vFile=@$work/upload.txt" "$url/KZCgi/form")
[[ $posted == "<P>multi &#37;41 part|file contents</P>" ]] || fail "the multipart form gave: $posted"

long=$(head -c 20000 /dev/zero | tr '\0' a)
[[ $(status /page.html -H "X-Filler: $long") == 431 ]] || fail "a long header was not refused"

kill -TERM "$pid"
wait "$pid" || fail "the program did not exit with 0 on SIGTERM: $(cat "$output/stderr")"
pid=

port2=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/users" "$work/site2"
cp -r "$(dirname "$0")/web/methods" "$(dirname "$0")/web/database" "$work/users/"
{
  sed -e "s/@PORT@/$port2/" -e 's/^  start web server: true$/&\n  default user: Visitor/' \
    "$(dirname "$0")/web/application.yaml"
  cat "$(dirname "$0")/web/users.yaml"
} >"$work/users/application.yaml"
cp "$work/site/greeting.shtml" "$work/site/posted.shtml" "$work/site2/"
password=$(head -c 9 /dev/urandom | base64 | tr -d '/+=')
KZ_WEB_DESIGNER_PASSWORD=$password "$bin/kzbuild" application "$work/users" "$work/site2/Users.KZB" \
  >"$output/kzbuild2.log" 2>&1 || fail "kzbuild: $(cat "$output/kzbuild2.log")"
KZ_HOME=$(mktemp -d -p "$work") env -u DISPLAY -u WAYLAND_DISPLAY "$bin/KZ" "$work/site2/Users.KZB" \
  2>"$output/stderr2" &
pid2=$!
url=http://127.0.0.1:$port2
await_server "$pid2" "$output/stderr2"
[[ $(status /KZAction/Greet/World) == 401 ]] || fail "a method by URL did not ask for a password"
[[ $(status /KZAction/Greet/World -u "Designer:wrong") == 401 ]] || fail "a wrong password was let in"
[[ $(status /KZStats) == 401 ]] || fail "the statistics are open while the designer has a password"
# Nothing of a refused post reaches the variables that the next, authenticated, client sees.
[[ $(status /KZCgi/form --data "vText=planted") == 401 ]] || fail "an anonymous post was let in"
posted=$(curl -s -u "Designer:$password" "$url/KZCgi/form")
[[ $posted == "<P>|</P>" ]] || fail "a refused post set a variable: $posted"
# A prefix that needs no log-in leads to no command that does.
for path in /KZBinKZMethod/Greet/x /KZBinKZACTION/Greet/x /KZImg/KZstaticKZMethod/Greet/x \
  /KZBlankKZMethod/Greet/x /KZWebTestKZACTION/Greet/x; do
  [[ $(curl -s --path-as-is "$url$path") != *Hello* ]] || fail "$path ran a method without a log-in"
done
greeting=$(curl -s -u "Designer:$password" "$url/KZAction/Greet/World")
[[ $greeting == "<P>Hello &#60;/World&#62;</P>" ]] || fail "the designer's request gave: $greeting"
[[ $(status /KZStats -u "Designer:$password") == 200 ]] || fail "the designer may not see the statistics"
kill -TERM "$pid2"
wait "$pid2" || fail "the program with users did not exit with 0: $(cat "$output/stderr2")"
pid2=
echo "web_server: all fetches as expected"
