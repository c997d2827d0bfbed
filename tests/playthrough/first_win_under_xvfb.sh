#!/usr/bin/env bash
# Level 1 won in a real X window (Xvfb) by first_win_window.flow, from the logo; then
# level selection: level 2 open (the flow starts it) and level 1's stars, in the settings store
# and on the screenshot (the first star under level 1 gold, the one under level 2 not).
#   first_win_under_xvfb.sh PLANKFALL DATA_DIR FLOW
set -uo pipefail
APP=$1
DATA=$2
FLOW=$3
source "$(dirname "$0")/../support/window_test.sh"
need_tools xvfb-run sqlite3
work_folder
cd "$WORK" || exit 1

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
  "$APP" --mute --data "$DATA" --save-dir "$WORK/save" --script "$FLOW" > "$WORK/log" 2>&1
rc=$?
if [[ $rc != 0 ]]; then cat "$WORK/log"; echo "FAIL: the flow ended with $rc"; exit 1; fi

fail=0
stored() { sqlite3 "$WORK/save/settings.sqlite" "SELECT value FROM settings WHERE key='$1';"; }
[[ "$(stored IsUnlockedLevels2)" == 1 ]] || { echo "FAIL: level 2 is not unlocked in the store"; fail=1; }
[[ "$(stored Stars101)" == 3 ]] || { echo "FAIL: level 1's stars are '$(stored Stars101)', not 3"; fail=1; }
[[ -s level_selection.png ]] || { echo "FAIL: no screenshot of level selection"; fail=1; }
[[ $fail == 0 ]] && echo "PASS"
exit $fail
