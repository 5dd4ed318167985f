#!/usr/bin/env bash
# On an X display, the window's class is the one the desktop entry names, so docks match the
# running window with the entry and its icon; and the window carries an icon. Qt's own options on
# the command line are not Qt's: -platform offscreen leaves the window on X, and Qt says nothing of
# a style it does not know.
# Usage: x11_identity_test.sh KALVESTRO DESKTOP_ENTRY
set -euo pipefail
here=$(dirname "$0")
program=$1 entry=$2

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || { echo "$entry names no StartupWMClass"; exit 1; }

export program wanted here
"$here/on_x_display.sh" bash -c '
  set -euo pipefail
  . "$here/wait_for.sh"
  said=$(mktemp)
  "$program" -platform offscreen -style=nosuchstyle -reverse 2>"$said" & app=$!
  trap "kill $app 2>/dev/null; rm -f $said" EXIT
  wait_while_up "$app" "a window named Form1" 30 xprop -name Form1 WM_CLASS || { cat "$said"; exit 1; }
  class=$(xprop -name Form1 WM_CLASS)
  echo "$class"
  # WM_CLASS(STRING) = "instance", "class"
  [ "$(sed -n "s/.*, \"\(.*\)\"$/\1/p" <<<"$class")" = "$wanted" ] ||
    { echo "the window class is not $wanted"; exit 1; }
  # The icon may follow the class: a window without one within the deadline has none.
  has_icon() { xprop -name Form1 _NET_WM_ICON | grep -q "Icon ("; }
  wait_while_up "$app" "the window'"'"'s icon" 30 has_icon
  ! grep -i style "$said" || { echo "the command line reached Qt"; exit 1; }'
