#!/usr/bin/env bash
# usage: sample_run.sh BIN_FOLDER OUTPUT_FOLDER
#
# The sample application as a user first meets it without a display: compiled by kzbuild, opened by
# the program, which fills the empty data file and serves the menus, the page of figures and a
# customer's page to a browser. Two first starts make the same records, and so does a start after
# first ones that were ended during it; a second start keeps them.
set -euo pipefail

bin=$1
output=$2
here=$(dirname "$(realpath "$0")")
sample=$here/../../examples/orders
mkdir -p "$output"
export LSAN_OPTIONS=print_suppressions=0:suppressions=$here/../e2e/host_leaks.supp

fail() {
  echo "sample_run: $*" >&2
  exit 1
}

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }; rm -rf "$work"' EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url=http://127.0.0.1:$port

# compile NAME: the sample, on the free port, into $work/NAME/orders.KZB.
compile() {
  cp -r "$sample" "$work/$1-source"
  sed -i "s/^  web server port: 8080$/  web server port: $port/" "$work/$1-source/application.yaml"
  grep -q "web server port: $port" "$work/$1-source/application.yaml" || fail "the sample names no port 8080"
  "$bin/kzbuild" application "$work/$1-source" "$work/$1/orders.KZB" >"$output/kzbuild.log" 2>&1 ||
    fail "kzbuild: $(cat "$output/kzbuild.log")"
}

# start NAME: the program without a display on that structure, once its server answers.
start() {
  KZ_HOME=$work/home-$1 env -u DISPLAY -u WAYLAND_DISPLAY "$bin/KZ" "$work/$1/orders.KZB" \
    2>"$output/$1.stderr" &
  pid=$!
  for _ in $(seq 600); do
    curl -s -o /dev/null "$url/KZBlank" && return
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended: $(cat "$output/$1.stderr")"
    sleep 0.1
  done
  fail "$1: the server did not answer"
}

# The event log's lines, which go to standard error, say that the database was opened and that the
# server started and stopped, and nothing else.
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "$1: the program did not exit with 0 on SIGTERM: $(cat "$output/$1.stderr")"
  pid=
  local events=(
    'The database orders\.KZB is open\.'
    'The data file of orders\.KZB has a cache of [0-9]+ KB\.'
    'The web server has started for orders\.KZB\.'
    'The web server has stopped for orders\.KZB\.'
  )
  ! grep -Ev " KZ: ($(IFS='|'; echo "${events[*]}"))\$" "$output/$1.stderr" ||
    fail "$1: the program complained"
  # In this order.
  local event line=0
  for event in "${events[@]}"; do
    line=$((line + 1))
    sed -n "${line}p" "$output/$1.stderr" | grep -Eq " KZ: $event\$" ||
      fail "$1: line $line of the log does not say '$event': $(cat "$output/$1.stderr")"
  done
}

# get PATH: the page, which must be there.
get() {
  curl -s -f -L -m 60 "$url$1" || fail "no page at $1"
}

expect() {
  grep -q -- "$2" <<<"$1" || fail "$3: '$2' is not in the page"
}

# The figures without the time that they were worked out at.
figures() {
  get /KZAction/WebFigures | grep -v 'Worked out at'
}

# The server answers from the start, while the start-up method is still making the records.
wait_for_records() {
  for _ in $(seq 240); do
    grep -q '>1500<' <<<"$(figures)" && return
    sleep 0.5
  done
  fail "the records were not made"
}

compile first
start first
wait_for_records
menus=$(get /)
for item in "All customers" "Find customers" "New customer" "All products" "All invoices" \
  "Unpaid invoices" "New invoice" "Sales summary"; do
  expect "$menus" "$item" "the menu bar page"
done
first_figures=$(figures)
echo "$first_figures" >"$output/figures.html"
expect "$first_figures" '>400<' "the customers' count"
expect "$first_figures" '>29<' "the products' count"
expect "$first_figures" '>1500<' "the invoices' count"
card=$(get /KZAction/CustomerCard/c00042)
expect "$card" '<h1>' "a customer's page"
expect "$card" 'C00042, ' "a customer's page"
expect "$card" '<td>Paid</td>' "a customer's invoices"
expect "$(get /KZAction/CustomerCard/X%3Cb%3E)" 'No customer has the code X&lt;B&gt;.' "an unknown code"
stop first

start first
expect "$(figures)" '>400<' "the customers after a second start"
stop first

compile second
start second
wait_for_records
[[ $(figures) == "$first_figures" ]] || fail "a second first start made other records"
stop second

# A first start ended while it is making up the records, which begins as its server answers,
# keeps none of them, whether it is told to end or killed: the next start makes the whole book.
compile third
for signal in TERM KILL; do
  start third
  kill -$signal "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done
start third
wait_for_records
[[ $(figures) == "$first_figures" ]] || fail "a start after one killed in the fill made other records"
stop third
echo "sample_run: the sample filled its data, served its pages and kept its records"
