#!/usr/bin/env bash
# make_manual.sh <quillmarrow_run> <bundle> <manual source (.ms)> <output pdf>
#
# Makes the user's manual: a screenshot of the built editor at 200 % through
# the run command (on an X server of its own), the three pictures of the
# manual cut from it with numbered callouts drawn by ImageMagick, and the PDF
# set by groff from the -ms source. The PDF is committed in resources/manual
# and embedded into the plug-in, so a normal build needs none of this; run it
# through the build target quillmarrow_manual after the text or the editor's
# look changed. Needs groff, poppler-utils (groff's PDFPIC reads the
# pictures' sizes with pdfinfo), img2pdf and ImageMagick.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: make_manual.sh <quillmarrow_run> <bundle> <manual.ms> <output.pdf>" >&2
  exit 2
fi
run="$1" bundle="$2" source="$3" output="$4"

for tool in groff pdfinfo img2pdf; do
  command -v "$tool" >/dev/null || { echo "make_manual.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
# Debian's ImageMagick under its own name: a plain "convert" earlier on the
# path can be another program
magick="$(command -v convert-im6.q16 || command -v convert)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The editor at 200 % with the tour taken, showing a factory preset whose
# curve 1 moves the filters; the run command reads the zoom from $HOME's
# settings and keeps the plug-in's own files in a home of its own.
mkdir -p "$work/home/.config/quill_marrow"
printf '<?xml version="1.0"?>\n<main_config><gui_size data="8"/><tour_taken data="1"/></main_config>\n' \
  > "$work/home/.config/quill_marrow/configuration.conf"
HOME="$work/home" env -u DISPLAY "$run" --bundle "$bundle" --preset "Plucky Movement" --seconds 3 \
  --out "$work/editor.wav" --screenshot > "$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }
shot="$work/editor.png"
[ -f "$shot" ] || { cat "$work/run.log" >&2; echo "make_manual.sh: no screenshot" >&2; exit 1; }
[ "$("$magick" "$shot" -format '%wx%h' info:)" = "1152x768" ] || { echo "make_manual.sh: the screenshot is not 1152 x 768" >&2; exit 1; }

# Places are in layout units (resources/GuiData.json, 144 x 96 for the whole
# editor); at 200 % a unit is 8 pixels. A callout is "number x y", or
# "number x y tx ty" with a leader line to the point (tx, ty).
unit=8
# a position in units, less the crop's origin, in whole pixels
px() { awk -v v="$1" -v o="$2" -v u="$unit" 'BEGIN { printf "%d", (v - o) * u }'; }

callouts() # <in> <out> <crop x y w h, in units> <callouts...>
{
  local in="$1" out="$2" cx="$3" cy="$4" cw="$5" ch="$6"
  shift 6
  local w=$(( cw * unit )) h=$(( ch * unit ))
  local leaders=() circles=() numbers=()
  local line n x y tx ty dx dy
  for line in "$@"; do
    tx="" ty=""
    read -r n x y tx ty <<< "$line"
    x=$(px "$x" "$cx") y=$(px "$y" "$cy")
    if [ -n "$tx" ]; then
      tx=$(px "$tx" "$cx") ty=$(px "$ty" "$cy")
      # a dark edge under a gold line, ending in a dot at the point
      leaders+=(-stroke '#101418' -strokewidth 5 -draw "line $x,$y $tx,$ty"
                -stroke '#f4b63c' -strokewidth 2.5 -draw "line $x,$y $tx,$ty"
                -stroke '#101418' -strokewidth 1.5 -fill '#f4b63c' -draw "circle $tx,$ty $((tx + 4)),$ty")
    fi
    circles+=(-stroke '#101418' -strokewidth 3 -fill '#f4b63c' -draw "circle $x,$y $((x + 14)),$y")
    # the number centred on the circle: offsets from the picture's centre
    dx=$(( x - w / 2 )) dy=$(( y - h / 2 + 1 ))
    numbers+=(-annotate "$( [ $dx -lt 0 ] && echo "-$(( -dx ))" || echo "+$dx" )$( [ $dy -lt 0 ] && echo "-$(( -dy ))" || echo "+$dy" )" "$n")
  done
  "$magick" "$in" -crop "${w}x${h}+$(( cx * unit ))+$(( cy * unit ))" +repage \
    "${leaders[@]}" "${circles[@]}" \
    -stroke none -fill '#101418' -font "$font" -pointsize 15 -gravity center "${numbers[@]}" \
    -quality 82 -sampling-factor 4:2:0 -strip "$out"
}

# Figure 1: the whole editor, its areas
callouts "$shot" "$work/editor.jpg" 0 0 144 96 \
  "1 5.5 10.5 5.5 6.5" \
  "2 24 10.5 24 6.5" \
  "3 68 10.5 68 7" \
  "4 91.5 10.5 91.5 6" \
  "5 139.5 10.5 139.5 7" \
  "6 56 38" \
  "7 119 38" \
  "8 141 38" \
  "9 3.5 36 3.5 49.5" \
  "10 19.5 44.5 23 44.5" \
  "11 60 81" \
  "12 141.5 74" \
  "13 38 92"

# Figure 2: filter slot 1
callouts "$shot" "$work/filter.jpg" 0 9 63 32 \
  "1 12 19.5 8.3 17.3" \
  "2 28.6 19.8 28.6 16.4" \
  "3 14.5 24" \
  "4 30.5 24" \
  "5 46.5 24" \
  "6 61 13" \
  "7 61 27"

# Figure 3: the curve panel
callouts "$shot" "$work/curve.jpg" 0 40 144 56 \
  "1 12 60.5 5.3 55.4" \
  "2 30 50 30 46" \
  "3 88 50 88 46" \
  "4 66 79 66 83.6" \
  "5 14.5 51.5 10.2 50.3" \
  "6 127 47 129 52" \
  "7 127.5 59 131 63" \
  "8 127.5 76.5 131 81" \
  "9 135 87 135 91" \
  "10 11.5 87.4" \
  "11 49 87.4" \
  "12 78 87.4" \
  "13 102.5 87.4"

for picture in editor filter curve; do
  img2pdf --output "$work/$picture.pdf" "$work/$picture.jpg"
done

# groff finds the pictures in the folder it runs in; -U lets PDFPIC ask
# pdfinfo for their sizes
(cd "$work" && groff -U -t -ms -Tpdf -dpaper=a4 -P-pa4 "$source" > manual.pdf)
pdfinfo "$work/manual.pdf" > /dev/null
mkdir -p "$(dirname "$output")"
cp "$work/manual.pdf" "$output.tmp"
mv "$output.tmp" "$output"
# the pictures beside the PDF's build folder, to look at
cp "$work/editor.png" "$work/editor.jpg" "$work/filter.jpg" "$work/curve.jpg" "$(pwd)/" 2>/dev/null || true
echo "make_manual.sh: wrote $output ($(stat -c %s "$output") bytes, $(pdfinfo "$output" | awk '/^Pages/ { print $2 }') pages)"
