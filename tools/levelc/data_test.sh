#!/bin/sh
# pf_levelc data writes the level data exactly as the build ships it, records what it wrote,
# and on a bad source writes no record (so the build step stays out of date) and no level file.
#   data_test.sh PF_LEVELC CATALOGUE SOURCES DATA WORKDIR
set -eu
levelc="$1"; catalogue="$2"; sources="$3"; data=$(cd "$4" && pwd); work="$5"
rm -rf "$work"; mkdir -p "$work/data"
ln -s "$data/ClipArt" "$work/data/ClipArt"

"$levelc" data "$catalogue" "$sources" "$work/data" "$work/list"
diff -r "$data/Test_Levels" "$work/data/Test_Levels"
[ "$(wc -l < "$work/list")" -eq "$(find "$work/data/Test_Levels" -type f | wc -l)" ] ||
  { echo "the record does not list every file written"; exit 1; }

# A level source with an error: the step fails, names the line, leaves no record.
mkdir -p "$work/broken"
cp "$sources"/level*.txt "$work/broken/"
printf 'nonsense here\n' >> "$work/broken/level02.txt"
rm -rf "$work/data/Test_Levels" "$work/list"
if "$levelc" data "$catalogue" "$work/broken" "$work/data" "$work/list" 2> "$work/err"; then
  echo "a broken level source was accepted"; exit 1
fi
grep -q "level02.txt:" "$work/err" || { echo "the error does not name the source"; cat "$work/err"; exit 1; }
[ ! -e "$work/list" ] || { echo "a failed step left its record"; exit 1; }
[ ! -e "$work/data/Test_Levels/Level2/ZVLevel" ] || { echo "a broken level was written"; exit 1; }

# A file that looks like a level source but is misnamed.
mkdir -p "$work/misnamed"
cp "$sources/level01.txt" "$work/misnamed/level_one.txt"
if "$levelc" data "$catalogue" "$work/misnamed" "$work/data" "$work/list" 2> "$work/err"; then
  echo "a misnamed level source was accepted"; exit 1
fi
grep -q "levelNN.txt" "$work/err" || { cat "$work/err"; exit 1; }
echo "level data written as shipped; bad sources refused"
