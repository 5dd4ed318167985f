#!/usr/bin/env bash
# Runs a start-up with Qt's plugin log on and fails when it ends badly, when the log is missing, or
# when any image-format plugin is looked at or loaded.
# Usage: no_image_plugin_test.sh COMMAND...
set -uo pipefail
log=$(QT_DEBUG_PLUGINS=1 "$@" 2>&1)
status=$?
[ "$status" -eq 0 ] || { echo "$log"; echo "the start-up ended with status $status"; exit 1; }
grep -q 'plugins/platforms/.*loaded library' <<<"$log" || { echo "$log"; echo "no plugin log"; exit 1; }
if grep imageformats <<<"$log"; then
  echo "the start-up looked for image-format plugins"
  exit 1
fi
