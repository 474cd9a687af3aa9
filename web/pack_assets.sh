#!/usr/bin/env bash
# Copies the game's built assets into the folder the web build packs into its .data file, with
# the music as Ogg Vorbis (a tenth of the WAV's size; the mixer decodes it itself) and the font
# cut down to the scripts the game writes.
# Usage: web/pack_assets.sh <built assets dir> <out dir>
set -euo pipefail
from=$1 out=$2
for tool in oggenc pyftsubset; do
  command -v $tool >/dev/null || { echo "pack assets: $tool is missing (run scripts/setup)" >&2; exit 1; }
done
[ -d "$from/Sound" ] || { echo "pack assets: $from has no Sound folder (build the game first)" >&2; exit 1; }
tmp=$out.tmp
rm -rf "$tmp" && mkdir -p "$tmp"
cp -r "$from"/. "$tmp"/
# Music only: short effects stay WAV, which plays without decoding work on every click.
for wav in "$tmp"/Sound/*.wav; do
  [ "$(stat -c %s "$wav")" -gt 102400 ] || continue
  oggenc --quiet -q 3 -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
# The font keeps Latin, punctuation and every Hangul syllable and letter, not its Hanja and the
# rest: under half the download, and every text the game can show still has its glyphs.
for ttf in "$tmp"/fonts/*.ttf; do
  pyftsubset "$ttf" --output-file="$ttf.sub" 2>/dev/null \
    --unicodes="U+0020-007E,U+00A0-00FF,U+2000-206F,U+20A9,U+2190-21FF,U+25A0-25FF,U+3000-303F,U+3130-318F,U+1100-11FF,U+AC00-D7A3,U+FF01-FF5E"
  mv "$ttf.sub" "$ttf"
done
touch "$tmp/.packed"
rm -rf "$out" && mv "$tmp" "$out"
