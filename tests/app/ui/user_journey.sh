#!/usr/bin/env bash
# A user's first edit, driven through the real windows with xdotool on the test display: start
# Pixtrel with a PNG, "Invert" from the Operations menu (keyboard), Ctrl+Z, Ctrl+Y, Ctrl+Shift+S
# and the file name typed into the save dialog; Save as again with the PNG entry of the type list
# and a bare name; a second start with an RGBA PNG whose alpha question is left open for 8 s;
# then quit from the File menu. With the program's gamma set to 1 the inversion is the plain
# negative, so the saved BMP must equal ImageMagick's -negate of the input, pixel for pixel.
# Between the steps the window must show what the step did (undo: the original colours again).
source "$(dirname "$0")/journey_common.sh"

# Without a gAMA chunk: a stated file gamma other than 1 / the program's gamma would make
# Pixtrel ask about monitor gamma correction before the journey starts.
convert -size 64x48 xc:#808080 -colorspace sRGB -type TrueColor +noise Random -depth 8 -define png:exclude-chunk=gAMA \
  "PNG24:$work/in.png"
convert "$work/in.png" -negate "$work/expected.png"

pixel_of() { convert "$1" -crop 1x1+0+0 -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }

"$pixtrel" "$work/in.png" > "$work/pixtrel.log" 2>&1 &
pid=$!
wait_for 60 visible_window "Pixtrel" || fail "no main window"
main=$(visible_window "Pixtrel")
xdotool windowfocus --sync "$main"

# The document window opens at the workspace's top left. Qt's child widgets are no X windows, so
# the view is found by its pixels: the image's top-left colour (random) first shows there.
original=$(pixel_of "$work/in.png")
negative=$(pixel_of "$work/expected.png")
locate_view() {
  local screen found
  screen=$(import -window root -crop 200x200+0+0 -depth 8 txt:-) || return 1
  found=$(grep -m 1 " $original " <<<"$screen" | cut -d: -f1)
  [[ -n "$found" ]] || return 1
  view_x=${found%,*}
  view_y=${found#*,}
}
wait_for 30 locate_view || fail "the image never showed"
pixel_at_view() {
  import -window root -crop "1x1+${view_x}+${view_y}" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'
}
view_shows() { [[ "$(pixel_at_view)" == "$1" ]]; }

xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key Return  # the menu opens on its first item, "Invert"
wait_for 20 view_shows "$negative" || fail "Invert did not show the negative"
xdotool key --clearmodifiers ctrl+z
wait_for 20 view_shows "$original" || fail "Ctrl+Z did not bring the original back"
xdotool key --clearmodifiers ctrl+y
wait_for 20 view_shows "$negative" || fail "Ctrl+Y did not redo the inversion"

xdotool key --clearmodifiers ctrl+shift+s
wait_for 20 visible_window "^Save As" || fail "Ctrl+Shift+S opened no save dialog"
dialog=$(visible_window "^Save As")
# The dialog's own title, not cut short by the program's name appended to it.
[[ "$(xdotool getwindowname "$dialog")" == "Save As" ]] || fail "dialog title: $(xdotool getwindowname "$dialog")"
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$work/out.bmp"
xdotool key Return
wait_for 20 test -s "$work/out.bmp" || fail "nothing saved"
wait_for 20 bash -c "! xdotool search --all --onlyvisible --pid $pid --name '^Save As' | grep -q ." || fail "dialog stayed open"

# Save as with "Portable Network Graphics" chosen in the type list and a name without an
# extension: the chosen type decides, so a PNG named .png is written.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+shift+s
wait_for 20 visible_window "^Save As" || fail "the second Save as opened no dialog"
dialog=$(visible_window "^Save As")
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$work/bare"
xdotool key Tab  # to the type list
xdotool type --delay 10 "Portable"
xdotool key shift+Tab Return
wait_for 20 test -s "$work/bare.png" || fail "Save as with the PNG type wrote no bare.png ($(ls "$work"))"
[[ "$(identify -format '%m' "$work/bare.png")" == PNG ]] || fail "bare.png is no PNG"
[[ ! -e "$work/bare" && ! -e "$work/bare.bmp" ]] || fail "the bare name was saved in another format"

# A second start with an RGBA PNG hands it over and ends at once with 0. The running Pixtrel
# then asks whether to merge the alpha channel; the question stays open for 8 s (longer than any
# timeout of the exchange) and is answered "No"; Pixtrel runs on and shows the picture.
# (Without a gAMA chunk, so that the alpha question is the only one.)
convert -size 300x200 gradient:white-black -alpha copy -fill '#12AB34' -colorize 100 -define png:exclude-chunk=gAMA \
  "PNG32:$work/rgba.png"
"$pixtrel" "$work/rgba.png" > "$work/second.log" 2>&1 &
second=$!
wait_for 20 bash -c "! kill -0 $second 2>/dev/null" || fail "the second start did not end"
wait "$second" || fail "the second start ended with an error: $(cat "$work/second.log")"
wait_for 20 visible_window "^Confirm" || fail "no alpha question"
question=$(visible_window "^Confirm")
sleep 8
kill -0 "$pid" 2>/dev/null || fail "Pixtrel ended while its question was open"
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Escape  # "No": the alpha channel opens as an image of its own
wait_for 20 bash -c "! xdotool search --all --onlyvisible --pid $pid --name '^Confirm' | grep -q ." ||
  fail "the question stayed open"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Pixtrel ended after the question"
shows_picture() {
  local brightest
  brightest=$(import -window root png:- | convert - -fill black +opaque '#12AB34' -format '%[max]' info:) || return 1
  [[ "$brightest" != 0 ]]
}
wait_for 20 shows_picture || fail "the handed-over picture does not show"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x  # "E&xit"
# The alpha channel and the picture are unchanged images from a file: no question comes.
wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "Pixtrel did not quit"
wait "$pid" || echo "Pixtrel ended with status $?"
pid=""

format=$(identify -format '%m %wx%h' "$work/out.bmp")
[[ "$format" == BMP*" 64x48" ]] || fail "not a 64x48 BMP: $format"
difference=$(compare -metric AE "$work/out.bmp" "$work/expected.png" null: 2>&1) || true
[[ "$difference" == "0" ]] || fail "the saved file differs from the negative in $difference pixels"
echo "user journey OK"
