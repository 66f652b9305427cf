#!/usr/bin/env bash
# Opens the game against the stand-in server on loopback, its database in the user's data
# folder. Every window that is open holds a slot (1, 2, ...): its own save folder
# (DATA/player1, DATA/player2, ...) and its own place on the screen, side by side. The
# start that finds no server starts one detached from its terminal; the window that closes
# last stops it, so closing any window leaves the others playing.
set -euo pipefail
build=$1 data=$2 port=$3
mkdir -p "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<MSG
No display found, so the game window cannot open here.
  - On a desktop: run 'make play' from a terminal inside your graphical session.
  - Over SSH: connect with 'ssh -X' (X forwarding), or run under a virtual display:
      sudo apt-get install xvfb && xvfb-run -s '-screen 0 2816x800x24' make play
  - Without any display: '$build/bin/planets --headless --frames 60 --screenshot out.png'
    writes a picture of the first screen.
MSG
    exit 1
fi
state="$data/play"          # the slots' locks, the server's pid and log
mkdir -p "$state"
exec 8>"$state/lock"         # held while the server is started or stopped

# The first free slot: its lock stays held for as long as this window is open.
slot=1
while :; do
    exec 9>"$state/window$slot.lock"
    if flock -n 9; then break; fi
    exec 9>&-
    slot=$((slot + 1))
done
save="$data/player$slot"
mkdir -p "$save"
# A single-window setup of before kept the save files in the data folder itself.
for f in save.ini settings.ini; do
    if [ "$slot" = 1 ] && [ -f "$data/$f" ] && [ ! -f "$save/$f" ]; then cp "$data/$f" "$save/$f"; fi
done

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
ours() { [ -f "$state/server.pid" ] && grep -q planets-server "/proc/$(cat "$state/server.pid")/cmdline" 2>/dev/null; }

flock 8
if listening; then
    echo "A server is already listening on 127.0.0.1:$port; window $slot joins it."
else
    setsid "$build/bin/planets-server" --port "$port" --data "$data" >>"$state/server.log" 2>&1 </dev/null 8>&- 9>&- &
    echo $! >"$state/server.pid"
    for _ in $(seq 100); do listening && break; sleep 0.05; done
    echo "Server on 127.0.0.1:$port (log in $state/server.log); it stops when the last window closes."
fi
flock -u 8

# On the way out: the slot is given back, and the last window stops the server it shares.
leave() {
    exec 9>&-
    flock 8
    for f in "$state"/window*.lock; do
        if ! flock -n "$f" true; then flock -u 8; return; fi   # another window is open
    done
    if ours; then
        kill "$(cat "$state/server.pid")" 2>/dev/null || true   # SIGTERM: a clean stop
        rm -f "$state/server.pid"
    fi
    flock -u 8
}
trap leave EXIT
"$build/bin/planets" --server "127.0.0.1:$port" --save-dir "$save" --window-slot $((slot - 1))
