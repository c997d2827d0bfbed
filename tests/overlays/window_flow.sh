#!/usr/bin/env bash
# hud_window.flow in a real X window (Xvfb). A first headless start writes a new store's
# defaults; the store is then given 10000 coins and no hint, so the flow buys the Hint pack
# through the shop. Afterwards the store must hold what the purchase and one use leave.
#   window_flow.sh PLANKFALL DATA_DIR FLOW
set -uo pipefail
APP=$1
DATA=$2
FLOW=$3
source "$(dirname "$0")/../support/window_test.sh"
need_tools xvfb-run sqlite3
work_folder

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$APP" --headless --mute --data "$DATA" --save-dir "$WORK/save" --level 3 --frames 2 > "$WORK/log0" 2>&1 ||
  { cat "$WORK/log0"; echo "FAIL: the first start did not end cleanly"; exit 1; }
stored() { sqlite3 "$WORK/save/settings.sqlite" "SELECT value FROM settings WHERE key='$1';"; }
[[ "$(stored TotalCoinsEarned)" == 1000 ]] || { echo "FAIL: a new store holds '$(stored TotalCoinsEarned)' coins"; exit 1; }
sqlite3 "$WORK/save/settings.sqlite" \
  "INSERT OR REPLACE INTO settings VALUES('TotalCoinsEarned',10000),('HintCount',0);" || exit 1

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-noreset -screen 0 1024x1280x24" \
  "$APP" --mute --data "$DATA" --save-dir "$WORK/save" --level 3 --frames 1400 --script "$FLOW" > "$WORK/log" 2>&1
rc=$?
if [[ $rc != 0 ]]; then cat "$WORK/log"; echo "FAIL: the flow ended with $rc"; exit 1; fi

fail=0
[[ "$(stored TotalCoinsEarned)" == 0 ]] || { echo "FAIL: the store holds '$(stored TotalCoinsEarned)' coins, not 0"; fail=1; }
[[ "$(stored HintCount)" == 4 ]] || { echo "FAIL: the store holds '$(stored HintCount)' hints, not 4"; fail=1; }
[[ $fail == 0 ]] && echo "PASS"
exit $fail
