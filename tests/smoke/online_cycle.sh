#!/bin/bash
# The desktop game and the score service together, in the real window: a whole cycle played
# with --server naming a service that is not running (the round gets no ticket: it is kept and
# never sent), then a cycle with the service running: the round is played on the service's
# ticket and goes to its table, and nothing stays unsent; then the game's online tables show
# that round, which is watched from them (watch_online_entry.sh) and counted as watched once.
# Usage: online_cycle.sh GAME_EXECUTABLE SCORES_EXECUTABLE OUTPUT_DIR
set -u
game=$1
service=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
service_pid=
stop_service() {
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
    service_pid=
}
trap 'stop_service; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$out"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url="http://127.0.0.1:$port/"
cp "$game" "$work/zandrel"
cd "$work" || exit 1

# One cycle; the game's standard error (with the player's other lines) in OUTPUT_DIR/NAME.stderr.
play() {
    "$here/play_cycle.sh" "$out/$1" Ada ./zandrel --server "$url" 2>"$out/$1.stderr" ||
        fail "$1: the cycle did not end well: $(tail -5 "$out/$1.stderr")"
}

play offline
grep -q "online table: no ticket for this round" "$out/offline.stderr" ||
    fail "no line says that the round has no ticket: $(grep Zandrel "$out/offline.stderr")"
grep -q "online table: .*\.zrec was played without the service's ticket" "$out/offline.stderr" ||
    fail "no line says that the round is not sent: $(grep Zandrel "$out/offline.stderr")"
[ -e recordings/unsent.txt ] && fail "a round without a ticket is listed to be sent: $(cat recordings/unsent.txt)"

"$service" --port "$port" --db "$work/scores.db" >"$out/service.log" 2>&1 &
service_pid=$!
python3 - "$url" <<'WAIT' || fail "the score service did not answer: $(cat "$out/service.log")"
import sys, time, urllib.request
for _ in range(300):
    try:
        urllib.request.urlopen(sys.argv[1] + "healthz", timeout=1)
        sys.exit(0)
    except Exception:
        time.sleep(0.1)
sys.exit(1)
WAIT

play online
[ "$(grep -c "online table: .*\.zrec is rank" "$out/online.stderr")" = 1 ] ||
    fail "the round on the ticket did not go to the table: $(grep Zandrel "$out/online.stderr")"
[ -e recordings/unsent.txt ] && fail "a round is still listed as unsent: $(cat recordings/unsent.txt)"
entries=$(python3 -c 'import json, sys, urllib.request
print(len(json.load(urllib.request.urlopen(sys.argv[1] + "api/v1/scores"))["scores"]))' "$url")
[ "$entries" = 1 ] || fail "the service's table holds $entries entries, not 1"

"$here/watch_online_entry.sh" "$out/tables" ./zandrel --server "$url" 2>"$out/tables.stderr" ||
    fail "the online tables: $(tail -5 "$out/tables.stderr")"
watched=$(python3 -c 'import json, sys, urllib.request
print(json.load(urllib.request.urlopen(sys.argv[1] + "api/v1/scores"))["scores"][0]["watched"])' "$url")
[ "$watched" = 1 ] || fail "the entry watched in the game counts $watched watches, not 1"
[ -n "$(ls online-recordings/*.zrec 2>/dev/null)" ] ||
    fail "the watched entry's recording was not kept"
echo "online cycle: the round without a ticket kept, the round on its ticket on the table," \
    "watched from the game's online tables"
exit 0
