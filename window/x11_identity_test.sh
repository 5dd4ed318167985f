#!/usr/bin/env bash
# On an X display, the window's class is the one the desktop entry names, so docks match the
# running window with the entry and its icon; and the window carries an icon.
# Usage: x11_identity_test.sh KALVESTRO DESKTOP_ENTRY
set -euo pipefail
program=$1 entry=$2

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || { echo "$entry names no StartupWMClass"; exit 1; }

export program wanted
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  "$program" & app=$!
  trap "kill $app 2>/dev/null" EXIT
  for _ in $(seq 100); do
    class=$(xprop -name Form1 WM_CLASS 2>/dev/null) && break
    sleep 0.1
  done
  echo "${class:-no window named Form1}"
  # WM_CLASS(STRING) = "instance", "class"
  [ "$(sed -n "s/.*, \"\(.*\)\"$/\1/p" <<<"${class:-}")" = "$wanted" ] ||
    { echo "the window class is not $wanted"; exit 1; }
  xprop -name Form1 _NET_WM_ICON | grep -q "Icon (" || { echo "the window has no icon"; exit 1; }'
