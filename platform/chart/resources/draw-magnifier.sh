#!/usr/bin/env bash
# Draws magnifier.png, the cursor shown while a zoom band is drawn (run once; the PNG is kept).
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -size 32x32 xc:none \
  -stroke white -strokewidth 6 -draw "line 18,18 29,29" \
  -stroke black -strokewidth 4 -draw "line 18,18 29,29" \
  -fill "rgba(200,225,255,0.45)" -stroke white -strokewidth 4 -draw "circle 12,12 12,3" \
  -fill none -stroke black -strokewidth 2 -draw "circle 12,12 12,3" \
  -stroke black -strokewidth 1 -draw "line 9,12 15,12" -draw "line 12,9 12,15" \
  -strip PNG32:magnifier.png
