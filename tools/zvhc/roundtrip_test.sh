#!/bin/sh
# Every seed file of a format, printed as source by zvhc and compiled back, reads the same: the
# source printed again is identical (a file with several blocks comes back as one block).
#   roundtrip_test.sh ZVHC WORKDIR KIND:SEED_WRITER [KIND:SEED_WRITER ...]
set -eu
zvhc="$1"; work="$2"; shift 2
rm -rf "$work"; mkdir -p "$work"
checked=0
for pair in "$@"; do
  kind="${pair%%:*}"; writer="${pair#*:}"
  "$writer" "$work/$kind" --write-seeds-only
  for seed in "$work/$kind"/*; do
    "$zvhc" dump "$kind" "$seed" > "$work/source"
    "$zvhc" compile "$kind" "$work/source" "$work/binary"
    "$zvhc" dump "$kind" "$work/binary" > "$work/again"
    if ! cmp -s "$work/source" "$work/again"; then
      echo "zvhc round trip changed $kind seed $(basename "$seed")"; exit 1
    fi
    checked=$((checked + 1))
  done
done
echo "$checked files read the same after dump and compile"
[ "$checked" -gt 0 ]
