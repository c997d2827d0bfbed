#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the installed game as a player gets it:
# every file in its usual place, the game started from another folder (no --data, no build
# tree to fall back on) rendering a frame, the tools' --version and --help, and the menu entry
# and AppStream metadata accepted by their validators when those are installed.
#   check_install.sh BUILD_DIR VERSION
set -uo pipefail
BUILD=$1
VERSION=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
fail=0
failed() { echo "FAIL: $*"; fail=1; }

cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; exit 1; }

for f in bin/plankfall bin/plankfall-sim share/applications/plankfall.desktop \
         share/metainfo/org.plankfall.Plankfall.metainfo.xml share/plankfall/Fonts/LiberationSans-Regular.ttf \
         share/plankfall/Test_Levels share/doc/plankfall/copyright share/doc/plankfall/changelog.gz \
         share/doc/plankfall/licenses/Expat.txt share/doc/plankfall/licenses/Liberation.txt \
         share/doc/plankfall/licenses/GPL-2.txt share/doc/plankfall/licenses/Zlib.txt share/doc/plankfall/licenses/FTL.txt \
         share/doc/plankfall/licenses/libpng.txt share/doc/plankfall/licenses/SQLite.txt \
         share/doc/plankfall/licenses/LGPL-2.1.txt; do
  [[ -e "$PREFIX/$f" ]] || failed "$f not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/plankfall.png"
  if [[ ! -f "$icon" ]]; then failed "no ${size}x${size} icon"; continue; fi
  # The PNG header's width and height (big-endian at bytes 16 and 20).
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w" == "$size" && "$h" == "$size" ]] || failed "icon ${size}x${size} is ${w}x${h}"
done
# Every file of the data folder, nothing more and nothing less, under share/plankfall.
diff <(cd "$BUILD/data" && find -L . -type f | sort) <(cd "$PREFIX/share/plankfall" && find . -type f | sort) \
  > "$WORK/data.diff" || { failed "share/plankfall differs from the data folder:"; head -20 "$WORK/data.diff"; }

# From an unrelated folder, with nothing pointing at the data: the game finds share/plankfall.
mkdir -p "$WORK/elsewhere"
cd "$WORK/elsewhere" || exit 1
env -u PF_DATA_DIR PF_SAVE_DIR="$WORK/save" "$PREFIX/bin/plankfall" --headless --mute --frames 30 \
  --screenshot x.png --verbose > "$WORK/game.log" 2>&1
status=$?
[[ $status -eq 0 ]] || { failed "the installed game exited $status"; tail -20 "$WORK/game.log"; }
[[ "$(head -c 8 x.png | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || failed "no PNG written"
grep -q "host: data $PREFIX/share/plankfall" "$WORK/game.log" || { failed "the game did not read share/plankfall"; grep "host: data" "$WORK/game.log"; }

[[ "$("$PREFIX/bin/plankfall" --version)" == "plankfall $VERSION" ]] || failed "plankfall --version"
[[ "$("$PREFIX/bin/plankfall-sim" --version)" == "plankfall-sim $VERSION" ]] || failed "plankfall-sim --version"
"$PREFIX/bin/plankfall-sim" --help > "$WORK/help.txt" 2>&1 || failed "plankfall-sim --help exited $?"
grep -q "^usage: plankfall-sim" "$WORK/help.txt" || failed "plankfall-sim --help prints no usage"
# The level tool reads the installed data too; level 1's hint cuts win it.
env -u PF_DATA_DIR "$PREFIX/bin/plankfall-sim" --level 1 --hint > "$WORK/sim.json" 2> "$WORK/sim.log" ||
  { failed "plankfall-sim --level 1 --hint exited $?"; cat "$WORK/sim.log"; }
grep -q '"outcome":"won"' "$WORK/sim.json" || { failed "level 1 not won by its hint: $(cat "$WORK/sim.json")"; }

# The credits point at the licence texts installed beside the game.
grep -q "share/doc/plankfall/licenses" "$PREFIX/share/plankfall/About.txt" || failed "the credits do not say where the licence texts are"
# Manual pages and screenshots, when the build made them (help2man; a GL context at build time).
if command -v help2man > /dev/null; then
  for page in plankfall plankfall-sim; do
    zcat "$PREFIX/share/man/man6/$page.6.gz" 2>/dev/null | grep -q "^\.TH \"\?${page^^}" ||
      failed "no manual page $page.6.gz"
  done
fi
for shot in $(grep -o 'screenshots/[^/]*/[a-z0-9-]*\.png' "$PREFIX/share/metainfo/org.plankfall.Plankfall.metainfo.xml" | sed 's|.*/||'); do
  png="$PREFIX/share/doc/plankfall/screenshots/$shot"
  [[ -f "$png" ]] || { failed "screenshot $shot not installed"; continue; }
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w" == 640 && "$h" == 960 ]] || failed "screenshot $shot is ${w}x${h}"
done

# The menu entry starts the installed game by name.
grep -qx "Exec=plankfall" "$PREFIX/share/applications/plankfall.desktop" || failed "desktop entry Exec"
grep -qx "Icon=plankfall" "$PREFIX/share/applications/plankfall.desktop" || failed "desktop entry Icon"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$PREFIX/share/applications/plankfall.desktop" || failed "desktop-file-validate"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$PREFIX/share/metainfo/org.plankfall.Plankfall.metainfo.xml" > "$WORK/as.log" 2>&1 ||
    { failed "appstreamcli validate"; cat "$WORK/as.log"; }
  grep -q "<release version=\"$VERSION\"" "$PREFIX/share/metainfo/org.plankfall.Plankfall.metainfo.xml" || failed "metainfo release version"
fi
exit $fail
