#!/usr/bin/env bash
# Runs a command on an X server of its own, as a desktop in a dark theme hands it to Qt: GNOME's,
# through Qt's GTK 3 platform theme, or qt6ct's darker colour scheme. Home and settings are in a
# folder of the run's own.
# Usage: desktop_theme_run.sh gtk3-adwaita-dark|qt6ct-darker COMMAND...
set -euo pipefail
here=$(dirname "$0")
theme=$1
shift

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime GSETTINGS_BACKEND=memory \
  QT_QPA_PLATFORM=xcb
unset GTK_THEME QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME

case $theme in
  gtk3-adwaita-dark)
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    ;;
  qt6ct-darker)
    scheme=/usr/share/qt6ct/colors/darker.conf
    [ -f "$scheme" ] || { echo "no $scheme: install qt6ct"; exit 1; }
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\n' "$scheme" \
      >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct
    ;;
  *)
    echo "unknown theme $theme"
    exit 1
    ;;
esac
"$here/on_x_display.sh" "$@"
