#!/usr/bin/env bash
# The selection and painting tools through the real windows, driven with xdotool on the test
# display: open a PNG, drag a rectangle and crop (the saved crop must equal ImageMagick's -crop
# of the file); make a second window with File > New (320 x 200, 24 bit); back in the first,
# paint a stroke with the pen (menu search "pen"), undo it, redo it; switch to the new window and
# back and undo the stroke; then fill the new window with the fill tool and save it: every saved
# pixel has the pen's colour.
# Screens of each step are kept in $PIXTREL_JOURNEY_SHOTS when it names a folder.
source "$(dirname "$0")/journey_common.sh"
shot() { [[ -n "${PIXTREL_JOURNEY_SHOTS:-}" ]] && import -window root "$PIXTREL_JOURNEY_SHOTS/$1.png" 2>/dev/null || true; }

# Mostly one green (so File > New proposes it), speckled with noise, and a top-left pixel of a
# colour found nowhere else on the screen, by which the view is located.
green='#3C7A1E'
marker='#E1057B'
magenta='#FF00FF'
convert -size 64x48 "xc:$green" \( -size 64x48 xc:gray50 +noise Random \) -compose blend -define compose:args=30 \
  -composite -fill "$green" -draw 'rectangle 20,0 63,47' -fill "$marker" -draw 'point 0,0' -type TrueColor \
  -depth 8 -define png:exclude-chunk=gAMA "PNG24:$work/in.png"

screen_pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
file_pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
shows() { [[ "$(screen_pixel "$1" "$2")" == "$3" ]]; }
park_mouse() { xdotool mousemove 1270 1010; }  # off the views: no brush outline over them
drag() {
  xdotool mousemove "$1" "$2" mousedown "$5"
  sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup "$5"
  sleep 0.3
}
menu_search() {
  xdotool type --delay 200 "$1"
  sleep 0.5
  xdotool key Return
  sleep 0.5
}
save_as() {
  xdotool key --clearmodifiers ctrl+shift+s
  wait_for 20 visible_window "^Save As" || fail "no save dialog for $1"
  local dialog
  dialog=$(visible_window "^Save As")
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_for 20 test -s "$1" || fail "nothing saved to $1"
  wait_for 20 bash -c "! xdotool search --all --onlyvisible --pid $pid --name '^Save As' | grep -q ." || fail "dialog stayed open"
  xdotool windowfocus --sync "$main"
}

"$pixtrel" "$work/in.png" > "$work/pixtrel.log" 2>&1 &
pid=$!
wait_for 60 visible_window "Pixtrel" || fail "no main window"
main=$(visible_window "Pixtrel")
xdotool windowfocus --sync "$main"
locate_view() {
  local found
  found=$(import -window root -crop 400x400+0+0 -depth 8 txt:- | grep -m 1 " $marker " | cut -d: -f1)
  [[ -n "$found" ]] || return 1
  view_x=${found%,*}
  view_y=${found#*,}
}
wait_for 30 locate_view || fail "the image never showed"
shot 1-opened

# Rectangle select is the starting mode: drag from image (10, 8) to (40, 30), then Crop.
park_mouse
drag $((view_x + 10)) $((view_y + 8)) $((view_x + 40)) $((view_y + 30)) 1
shot 2-selected
xdotool key --clearmodifiers ctrl+shift+x
cropped_corner=$(file_pixel "$work/in.png" 10 8)
wait_for 20 shows "$view_x" "$view_y" "$cropped_corner" || fail "Crop did not show the selected part"
park_mouse
shot 3-cropped
save_as "$work/crop.bmp"
convert "$work/in.png" -crop 31x23+10+8 +repage "$work/crop_expected.png"
[[ "$(identify -format '%wx%h' "$work/crop.bmp")" == 31x23 ]] || fail "crop size $(identify -format '%wx%h' "$work/crop.bmp")"
difference=$(compare -metric AE "$work/crop.bmp" "$work/crop_expected.png" null: 2>&1) || true
[[ "$difference" == "0" ]] || fail "the crop differs from ImageMagick's in $difference pixels"

# File > New: 320 x 200, 24-bit colour (the proposed colour: the green, the most frequent
# colour of the active image).
xdotool key --clearmodifiers ctrl+n
wait_for 20 visible_window "^Create new image" || fail "no new image dialog"
dialog=$(visible_window "^Create new image")
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 320
xdotool key Tab ctrl+a
xdotool type --delay 10 200
xdotool key Return
wait_for 20 bash -c "! xdotool search --all --onlyvisible --pid $pid --name '^Create new image' | grep -q ." ||
  fail "the new image dialog stayed open"
xdotool windowfocus --sync "$main"
# The new view: the one 320 x 200 patch of the green on the screen.
locate_new() {
  local box
  box=$(import -window root png:- | convert - -fill black +opaque "$green" -fill white -opaque "$green" \
    -define connected-components:verbose=true -define connected-components:area-threshold=60000 \
    -connected-components 4 null: | grep ' 320x200+' | grep -o '320x200+[0-9]*+[0-9]*' | head -n 1)
  [[ -n "$box" ]] || return 1
  box=${box#320x200+}
  new_x=${box%+*}
  new_y=${box#*+}
}
park_mouse
wait_for 20 locate_new || fail "the new image does not show"
shot 4-new-image

# Back to the first window (Ctrl+Tab in the workspace) to paint a stroke with the pen (size 11,
# feather 3, left button magenta) along row 10 of the crop; undo it, redo it.
xdotool key --clearmodifiers ctrl+Tab
sleep 1
wait_for 20 shows "$view_x" "$view_y" "$cropped_corner" || fail "the first window did not come back"
menu_search pen
before=$(screen_pixel $((view_x + 15)) $((view_y + 10)))
drag $((view_x + 4)) $((view_y + 10)) $((view_x + 26)) $((view_y + 10)) 1
park_mouse
wait_for 20 shows $((view_x + 15)) $((view_y + 10)) "$magenta" || fail "the stroke did not paint"
shot 5-stroke
xdotool key --clearmodifiers ctrl+z
wait_for 20 shows $((view_x + 15)) $((view_y + 10)) "$before" || fail "Ctrl+Z did not take the stroke back"
xdotool key --clearmodifiers ctrl+y
wait_for 20 shows $((view_x + 15)) $((view_y + 10)) "$magenta" || fail "Ctrl+Y did not paint the stroke again"


# To the new window and back: the first window's undo history is still there.
xdotool key --clearmodifiers ctrl+Tab
sleep 1
wait_for 20 locate_new || fail "the new window did not come to the front"
xdotool key --clearmodifiers ctrl+Tab
sleep 1
wait_for 20 shows $((view_x + 15)) $((view_y + 10)) "$magenta" || fail "the first window did not come back"
xdotool key --clearmodifiers ctrl+z
wait_for 20 shows $((view_x + 15)) $((view_y + 10)) "$before" || fail "Undo after switching windows did nothing"
shot 6-undone-after-switch

# To the new window: the fill tool (one-pixel brush) fills it with the left button's magenta.
xdotool key --clearmodifiers ctrl+Tab
sleep 1
wait_for 20 locate_new || fail "the new window did not come back"
menu_search fill
xdotool mousemove $((new_x + 160)) $((new_y + 100)) click 1
park_mouse
wait_for 20 shows $((new_x + 319)) $((new_y + 199)) "$magenta" || fail "the fill did not reach the corner"
shot 7-filled
save_as "$work/filled.png"
[[ "$(identify -format '%wx%h' "$work/filled.png")" == 320x200 ]] || fail "filled size"
colours=$(convert "$work/filled.png" -depth 8 -format %c histogram:info: | grep -c .)
only=$(convert "$work/filled.png" -depth 8 -format %c histogram:info: | grep -o '#[0-9A-F]\{6\}')
[[ "$colours" == 1 && "$only" == "$magenta" ]] || fail "the saved fill holds $colours colours: $only"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "paint journey OK"
