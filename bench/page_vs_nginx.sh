#!/bin/sh
# The table's first page as zandrel-scores answers it from its cache, side by side with nginx
# serving the same bytes as a static file: both on 127.0.0.1 from scratch folders, read by wrk
# on kept-alive connections (16 and 256), taken in turn, REPEATS times each; prints every run
# and the medians. The service keeps its page for a second (--table-cache), so every run also
# reads through the moments the page runs out and is read again. Last, the service alone with
# 256 connections while four rounds a second are accepted, each of which makes the kept pages
# out of date.
# Usage: bench/page_vs_nginx.sh BUILD_DIR [SECONDS] [REPEATS] [-- SERVICE OPTIONS...]
#   BUILD_DIR configured with -DZANDREL_TESTS=ON (it plays the table's rounds with
#   zandrel-scores-rounds); needs nginx (nginx-light) and wrk. Takes about
#   (4 x REPEATS + 1) x (SECONDS + 1) seconds (5 s and 3 repeats: about 80 s).
#   SCORES_PROGRAM names another build of the service to measure (the rounds' program stays
#   BUILD_DIR's).
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-5}
repeats=${3:-3}
shift $(($# < 3 ? $# : 3))
[ "${1:-}" = "--" ] && shift
wrk_threads=4

work=$(mktemp -d /tmp/zandrel-page-bench-XXXXXX)
# nginx's workers run as another user: they must reach the page's folder.
chmod 755 "$work"
service_pid=""
cleanup() {
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
    [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The service, with three rounds on its table (played on its own tickets).
# wrk's connections all come from 127.0.0.1, as a proxy's would: no limits per client. The
# output file is there before the wait below reads it.
: >"$work/service.out"
"${SCORES_PROGRAM:-$build/server/zandrel-scores}" --bind 127.0.0.1 --port 0 --db "$work/scores.db" \
    --rate-limit 0 --read-limit 0 --client-connections 0 "$@" >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/service.out")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$work/service.err"; echo "the service did not start"; exit 1; }
# Three rounds on the table at first, and more to send while the table is read (4 a second).
later_rounds=$((4 * seconds))
mkdir "$work/rounds"
"$build/tests/scores/zandrel-scores-rounds" "$port" "$work/rounds" $((3 + later_rounds)) 0 >/dev/null
send_round() { curl -sf -o /dev/null --data-binary @"$1" "http://127.0.0.1:$port/api/v1/rounds"; }
for round in $(ls "$work"/rounds/valid-*.zrec | head -n 3); do send_round "$round"; done
page_path="/api/v1/scores?limit=10"
mkdir -p "$work/www/api/v1"
curl -sf -o "$work/www/api/v1/scores" "http://127.0.0.1:$port$page_path"

# nginx as Debian configures it for static files (sendfile, worker per core), without its
# access log (the service keeps none) and without a cap on requests per connection (the
# service has none).
nginx_port=$(free_port)
mkdir "$work/nginx-temp"
cat >"$work/nginx.conf" <<EOF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
    sendfile on;
    tcp_nopush on;
    access_log off;
    keepalive_requests 1000000;
    client_body_temp_path $work/nginx-temp;
    proxy_temp_path $work/nginx-temp;
    fastcgi_temp_path $work/nginx-temp;
    uwsgi_temp_path $work/nginx-temp;
    scgi_temp_path $work/nginx-temp;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/www;
        location / { default_type application/json; }
    }
}
EOF
nginx -c "$work/nginx.conf"
for _ in $(seq 50); do
    curl -sf -o "$work/from-nginx" "http://127.0.0.1:$nginx_port$page_path" && break
    sleep 0.1
done
cmp -s "$work/www/api/v1/scores" "$work/from-nginx" || { echo "nginx does not serve the page"; exit 1; }
echo "page: $(wc -c <"$work/www/api/v1/scores") bytes; service on port $port, nginx on $nginx_port;" \
    "wrk -t$wrk_threads for ${seconds} s, $repeats times each, in turn"

# "reads a second" "p50 ms" "p99 ms" from wrk's --latency output.
wrk_figures() {
    awk '
        function ms(text) {
            if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
            if (text ~ /ms$/) return substr(text, 1, length(text) - 2)
            return substr(text, 1, length(text) - 1) * 1000
        }
        /Requests\/sec/ { rate = $2 }
        $1 == "50%" { p50 = ms($2) }
        $1 == "99%" { p99 = ms($2) }
        END { printf "%.0f %.3f %.3f\n", rate, p50, p99 }' "$1"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for repeat in $(seq "$repeats"); do
    for connections in 16 256; do
        for server in nginx service; do
            target_port=$port
            [ $server = nginx ] && target_port=$nginx_port
            wrk -t$wrk_threads -c$connections -d${seconds}s --latency \
                "http://127.0.0.1:$target_port$page_path" >"$work/wrk.txt"
            grep -Eq 'Non-2xx|Socket errors' "$work/wrk.txt" &&
                { cat "$work/wrk.txt"; echo "$server: answers other than 200, or connections lost"; exit 1; }
            set -- $(wrk_figures "$work/wrk.txt")
            echo "$server $connections $1 $2 $3" >>"$work/figures"
            printf '%-8s %4d connections: %8s reads a second, p50 %s ms, p99 %s ms\n' \
                "$server" "$connections" "$1" "$2" "$3"
            sleep 1
        done
    done
done

# The service alone, while rounds are accepted: each one makes every kept page out of date.
(
    for round in $(ls "$work"/rounds/valid-*.zrec | tail -n $later_rounds); do
        send_round "$round"
        sleep 0.25
    done
) &
sender=$!
wrk -t$wrk_threads -c256 -d${seconds}s --latency "http://127.0.0.1:$port$page_path" >"$work/wrk.txt"
wait $sender
set -- $(wrk_figures "$work/wrk.txt")
rounds_figures="$1 reads a second, p50 $2 ms, p99 $3 ms"
echo "service  256 connections while 4 rounds a second are accepted: $rounds_figures"

echo "medians of $repeats runs:"
for connections in 16 256; do
    for field in 3 5; do
        for server in nginx service; do
            awk -v s=$server -v c=$connections -v f=$field '$1 == s && $2 == c { print $f }' \
                "$work/figures" | median >"$work/$server-$field"
        done
    done
    awk -v c=$connections -v nr="$(cat "$work/nginx-3")" -v sr="$(cat "$work/service-3")" \
        -v n99="$(cat "$work/nginx-5")" -v s99="$(cat "$work/service-5")" 'BEGIN {
        printf "%4d connections: nginx %.0f reads a second, p99 %.3f ms; service %.0f, p99 %.3f ms:" \
               " %.2f of the reads, p99 %.2f times nginx'"'"'s\n", c, nr, n99, sr, s99, sr / nr, s99 / n99 }'
done
echo "256 connections while 4 rounds a second are accepted: service $rounds_figures"
