#!/usr/bin/env bash
# Starts the stand-in server on loopback with its database in the user's data folder,
# then opens the game against it; the server stops when the game window closes.
set -euo pipefail
build=$1 data=$2 port=$3
mkdir -p "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<MSG
No display found, so the game window cannot open here.
  - On a desktop: run 'make play' from a terminal inside your graphical session.
  - Over SSH: connect with 'ssh -X' (X forwarding), or run under a virtual display:
      sudo apt-get install xvfb && xvfb-run -s '-screen 0 1408x800x24' make play
  - Without any display: '$build/bin/planets --headless --frames 60 --screenshot out.png'
    writes a picture of the first screen.
MSG
    exit 1
fi
# A second 'make play' joins the server the first one started, so two windows share one game.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "A server is already listening on 127.0.0.1:$port; the game joins it."
else
    "$build/bin/planets-server" --port "$port" --data "$data" &
    server=$!
    trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
    sleep 0.3
fi
"$build/bin/planets" --server "127.0.0.1:$port" --save-dir "$data"
