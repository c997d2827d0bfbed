#!/usr/bin/env bash
# Builds the Debian package from the build folder with cpack and checks it: its files are the
# install tree below /usr (and nothing below /home, /etc or /var), it carries no maintainer
# scripts (so removing it can only remove its own files, never a player's saves), and its
# dependencies name the libraries the game loads.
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

dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort > "$WORK/files"
for f in /usr/bin/plankfall /usr/bin/plankfall-sim /usr/share/applications/plankfall.desktop \
         /usr/share/metainfo/org.plankfall.Plankfall.metainfo.xml /usr/share/icons/hicolor/48x48/apps/plankfall.png \
         /usr/share/icons/hicolor/512x512/apps/plankfall.png /usr/share/plankfall/Fonts/LiberationSans-Regular.ttf; do
  grep -qx "$f" "$WORK/files" || failed "$f not in the package"
done
if grep -v -e '^/usr$' -e '^/usr/' "$WORK/files"; then failed "files outside /usr (above)"; fi
# The data folder, file for file.
dpkg-deb -c "$DEB" | awk '$1 ~ /^-/ {print $6}' | sed 's|^\./|/|' | grep '^/usr/share/plankfall/' | sort > "$WORK/data"
diff <(cd "$BUILD/data" && find -L . -type f | sed 's|^\.|/usr/share/plankfall|' | sort) "$WORK/data" > "$WORK/data.diff" ||
  { failed "the package's share/plankfall differs from the data folder:"; head -20 "$WORK/data.diff"; }

dpkg-deb -e "$DEB" "$WORK/control"
for script in preinst postinst prerm postrm; do
  [[ ! -e "$WORK/control/$script" ]] || failed "the package has a $script script"
done
depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libsqlite3-0 libgles2 libegl1 libgl1-mesa-dri; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || failed "Depends lacks $lib"
done
[[ "$(dpkg-deb -f "$DEB" Section)" == "games" ]] || failed "section is not games"
exit $fail
