#!/usr/bin/env bash
# scripts/play.sh for two players: two starts in a row get their own save folders and
# window slots and share one server; closing the first leaves the server to the second,
# and closing the last stops it. The game is a stand-in that records its arguments and
# runs until told to close; the server is the real one.
set -uo pipefail
src=$1 bin=$2
work=$(mktemp -d /tmp/planets-play-XXXXXX)
trap 'touch "$work"/quit1 "$work"/quit2; sleep 0.3; kill $(cat "$work"/data/play/server.pid 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/build/bin" "$work/data"
ln -s "$bin/planets-server" "$work/build/bin/planets-server"
cat >"$work/build/bin/planets" <<'GAME'
#!/usr/bin/env bash
# Stand-in of the game: writes its arguments to args<slot+1> and waits for quit<slot+1>.
dir=$(dirname "$0")/../..
slot=${@: -1}
n=$((slot + 1))
echo "$@" >"$dir/args$n"
while [ ! -e "$dir/quit$n" ]; do sleep 0.05; done
GAME
chmod +x "$work/build/bin/planets"
# Below the kernel's ephemeral ports (32768 and up), which the suite's many loopback
# clients take: a port one of them holds cannot be bound.
port=$((20000 + RANDOM % 12000))
fails=0 passes=0
check() { if eval "$2"; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1"; fails=$((fails + 1)); fi; }
wait_for() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done; return 1; }
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

export DISPLAY=:stand-in
bash "$src/scripts/play.sh" "$work/build" "$work/data" "$port" >"$work/out1" 2>&1 &
first=$!
wait_for '[ -e "$work/args1" ]'
bash "$src/scripts/play.sh" "$work/build" "$work/data" "$port" >"$work/out2" 2>&1 &
second=$!
wait_for '[ -e "$work/args2" ]'
check "the first start runs the server" listening
check "the first window has save folder player1 and slot 0" \
    'grep -q -- "--save-dir $work/data/player1 --window-slot 0" "$work/args1"'
check "the second window has save folder player2 and slot 1" \
    'grep -q -- "--save-dir $work/data/player2 --window-slot 1" "$work/args2"'
check "both play on the one server" 'grep -q "127.0.0.1:$port" "$work/args1" && grep -q "127.0.0.1:$port" "$work/args2"'
check "the second start joins it" 'grep -q "already listening" "$work/out2"'

touch "$work/quit1"
wait "$first"
sleep 0.3
check "closing the first window leaves the server to the second" listening
# A third start while the second plays takes the free slot 1 again.
rm -f "$work/args1" "$work/quit1"
bash "$src/scripts/play.sh" "$work/build" "$work/data" "$port" >"$work/out3" 2>&1 &
third=$!
wait_for '[ -e "$work/args1" ]'
check "a later start takes the freed slot" 'grep -q -- "--window-slot 0" "$work/args1"'
touch "$work/quit2"
wait "$second"
sleep 0.3
check "closing the second window leaves the server to the third" listening
touch "$work/quit1"
wait "$third"
wait_for '! listening'
check "closing the last window stops the server" '! listening'
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
