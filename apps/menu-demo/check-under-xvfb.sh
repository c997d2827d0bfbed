#!/bin/bash
# Clicks every button of the sample menu in a real window under Xvfb and keeps the screenshots the
# demo takes while each button is held, partway through its released animation and just after the
# screen was told. Prints the demo's log: each "chose" line comes about 36 frames (the released
# animation) after its "finger lifted" frame, except for the SOUND toggle, which answers at once.
#
#   apps/menu-demo/check-under-xvfb.sh BUILD_DIR OUT_DIR
set -euo pipefail
BUILD="${1:?build directory}"
OUT="${2:?output directory}"
DEMO="$BUILD/apps/menu-demo/pf_menu_demo"
mkdir -p "$OUT"
rm -rf "$OUT/shots"
export DEMO OUT
xvfb-run -a -s "-screen 0 640x960x24" bash -c '
  "$DEMO" --demo-data "$OUT/data" --shots "$OUT/shots" --mute --size 640x960 > "$OUT/log.txt" 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name Plankfall > /dev/null
  sleep 2
  click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.5; xdotool mouseup 1; sleep 1.5; }
  click 320 370  # PLAY
  click 320 500  # LEVELS
  click 320 630  # SOUND
  # LEVELS again: down, slide off, slide back, up.
  xdotool mousemove 320 500; sleep 0.1; xdotool mousedown 1; sleep 0.4
  xdotool mousemove 320 820; sleep 0.4; xdotool mousemove 330 505; sleep 0.4; xdotool mouseup 1; sleep 1.5
  kill $pid; wait $pid 2> /dev/null || true
'
cat "$OUT/log.txt"
ls "$OUT/shots"
