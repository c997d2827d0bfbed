#!/usr/bin/env bash
# Builds the Debian package from the build folder with cpack and checks it: its files are the
# install tree below /usr in Debian's layout (the executables in /usr/games, the Liberation fonts
# linked to fonts-liberation's; nothing below /home, /etc or /var), it carries no maintainer
# scripts (so removing it can only remove its own files, never a player's saves), its
# dependencies name the libraries the game loads, its copyright file is machine-readable and its
# changelog names this version, lintian finds no error or warning (when installed), and the game
# unpacked into a throw-away root starts from there and draws a frame.
#   check_package.sh BUILD_DIR VERSION
set -uo pipefail
BUILD=$1
VERSION=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail=0
failed() { echo "FAIL: $*"; fail=1; }

(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" > "$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log"; exit 1; }
DEB=$(ls "$WORK"/package/plankfall_"$VERSION"_*.deb 2>/dev/null | head -1)
[[ -n "$DEB" ]] || { echo "FAIL: no plankfall_${VERSION}_ARCH.deb"; ls -R "$WORK/package"; exit 1; }

dpkg-deb -c "$DEB" > "$WORK/listing"
awk '{print $6}' "$WORK/listing" | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort > "$WORK/files"
for f in /usr/games/plankfall /usr/games/plankfall-sim /usr/share/applications/plankfall.desktop \
         /usr/share/metainfo/org.plankfall.Plankfall.metainfo.xml /usr/share/icons/hicolor/48x48/apps/plankfall.png \
         /usr/share/icons/hicolor/512x512/apps/plankfall.png /usr/share/plankfall/Fonts/LiberationSans-Regular.ttf \
         /usr/share/doc/plankfall/copyright /usr/share/doc/plankfall/changelog.gz \
         /usr/share/doc/plankfall/licenses/Expat.txt /usr/share/doc/plankfall/licenses/Liberation.txt; do
  grep -qx "$f" "$WORK/files" || failed "$f not in the package"
done
if grep -v -e '^/usr$' -e '^/usr/' "$WORK/files"; then failed "files outside /usr (above)"; fi
if grep -q '^/usr/bin' "$WORK/files"; then failed "executables in /usr/bin, not /usr/games"; fi
# The data folder, file for file (the Liberation fonts as links to the system's).
awk '$1 ~ /^[-l]/ {print $6}' "$WORK/listing" | sed 's|^\./|/|' | grep '^/usr/share/plankfall/' | sort > "$WORK/data"
diff <(cd "$BUILD/data" && find -L . -type f | sed 's|^\.|/usr/share/plankfall|' | sort) "$WORK/data" > "$WORK/data.diff" ||
  { failed "the package's share/plankfall differs from the data folder:"; head -20 "$WORK/data.diff"; }
for font in LiberationSans-Regular.ttf LiberationSans-Bold.ttf; do
  grep -q "^l.* \./usr/share/plankfall/Fonts/$font -> \.\./\.\./fonts/truetype/liberation/$font\$" "$WORK/listing" ||
    failed "Fonts/$font is not a link to fonts-liberation's"
done

dpkg-deb -e "$DEB" "$WORK/control"
for script in preinst postinst prerm postrm; do
  [[ ! -e "$WORK/control/$script" ]] || failed "the package has a $script script"
done
depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libsqlite3-0 libgles2 libegl1 libgl1-mesa-dri; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || failed "Depends lacks $lib"
done
[[ ", $depends," == *", fonts-liberation"[\ ,]* ]] || failed "Depends lacks fonts-liberation"
[[ "$(dpkg-deb -f "$DEB" Section)" == "games" ]] || failed "section is not games"

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
# The copyright file: machine-readable, every file under a paragraph, the licences it names given.
COPYRIGHT="$ROOT/usr/share/doc/plankfall/copyright"
head -1 "$COPYRIGHT" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  failed "copyright is not machine-readable"
grep -qx "Files: \*" "$COPYRIGHT" || failed "copyright has no paragraph for every file"
# Every licence a paragraph names has its text (indented lines after a License: line) somewhere.
missing=$(awk '/^License: / { name = substr($0, 10); named[name] = 1; last = name; next }
               /^ / && last != "" { text[last] = 1; next }
               { last = "" }
               END { for (n in named) if (!(n in text)) print n }' "$COPYRIGHT")
[[ -z "$missing" ]] || failed "copyright names licences without their text: $missing"
# The changelog's newest entry is this version.
zcat "$ROOT/usr/share/doc/plankfall/changelog.gz" | head -1 | grep -q "^plankfall ($VERSION) " ||
  failed "changelog.gz does not start with version $VERSION: $(zcat "$ROOT/usr/share/doc/plankfall/changelog.gz" | head -1)"

if command -v lintian > /dev/null; then
  lintian --fail-on error,warning "$DEB" > "$WORK/lintian.log" 2>&1 || { failed "lintian:"; grep -v "^I:" "$WORK/lintian.log"; }
fi

# The game started from the throw-away root, as a player gets it: the fonts it links come from
# fonts-liberation (a dependency), copied in as that package would install them.
mkdir -p "$ROOT/usr/share/fonts/truetype/liberation"
cp /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
  "$ROOT/usr/share/fonts/truetype/liberation/"
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && env -u PF_DATA_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PF_SAVE_DIR="$WORK/save" \
  "$ROOT/usr/games/plankfall" --headless --mute --frames 30 --screenshot x.png --verbose) > "$WORK/game.log" 2>&1
status=$?
[[ $status -eq 0 ]] || { failed "the unpacked game exited $status"; tail -20 "$WORK/game.log"; }
grep -q "host: data $ROOT/usr/games/../share/plankfall\|host: data $ROOT/usr/share/plankfall" "$WORK/game.log" ||
  { failed "the unpacked game did not read its share/plankfall"; grep "host: data" "$WORK/game.log"; }
[[ "$(head -c 8 "$WORK/elsewhere/x.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  failed "the unpacked game wrote no PNG"
if grep -qi "font.*\(missing\|cannot\|fail\)" "$WORK/game.log"; then failed "font trouble:"; grep -i font "$WORK/game.log"; fi
exit $fail
