#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the title animation Title.avi: four seconds at 346 x 200 pixels, Motion
# JPEG in an AVI file (any player and the plain GStreamer or FFmpeg plug-ins can
# show it). An aircraft crosses the evening sky along its course line while the name
# fades in. Needs ffmpeg and the DejaVu fonts (Debian: ffmpeg, fonts-dejavu-core).
# Usage: data/title/make-title.sh [output]   (default: data/Title.avi)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../Title.avi}
fonts=/usr/share/fonts/truetype/dejavu
bold=$fonts/DejaVuSans-Bold.ttf
plain=$fonts/DejaVuSans.ttf

# The aircraft climbs gently from the lower left to the right in 3.2 seconds.
x='(20+t*85)'
y='(166-t*12)'
filters=()
# The course line: a dash appears behind the aircraft every quarter second.
for i in $(seq 0 12); do
    filters+=("drawbox=x=20+$i*21:y=166-$i*3:w=8:h=2:color=0xA0A0E0:t=fill:enable='gte(t,$i/4)'")
done
filters+=(
    "drawtext=fontfile=$plain:text='✈':fontsize=30:fontcolor=white:x=$x-12:y=$y-18:enable='lt(t,3.4)'"
    "drawtext=fontfile=$bold:text='Navoria':fontsize=44:fontcolor=white:x=(w-tw)/2:y=40:alpha='min(1,max(0,(t-0.8)/1.2))'"
    "drawtext=fontfile=$plain:text='Navigation companion for flight-simulator pilots':fontsize=11:fontcolor=0xFFE8C0:x=(w-tw)/2:y=98:alpha='min(1,max(0,(t-1.8)/1.0))'"
    "drawtext=fontfile=$plain:text='HDG %{eif\\:mod(62+t*4\\,360)\\:d} Deg':fontsize=11:fontcolor=0x80FFFF:x=8:y=h-18"
    "drawtext=fontfile=$plain:text='%{eif\\:max(0\\,120-t*30)\\:d} NM':fontsize=11:fontcolor=0x80FFFF:x=w-tw-8:y=h-18"
)
filter=$(IFS=,; echo "${filters[*]}")

ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=black:s=346x200:d=4:r=12,format=rgb24,geq=r='128-88*Y/H':g='64-48*Y/H':b='64-24*Y/H',format=yuv420p" \
    -vf "$filter" -t 4 -c:v mjpeg -q:v 6 -pix_fmt yuvj420p -an "$out"
echo "Wrote $out ($(stat -c %s "$out") bytes)"
