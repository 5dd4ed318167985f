#!/usr/bin/env bash
# Runs a start-up with Qt's plugin log on and fails when it ends badly or does not end within a
# deadline that grows with the machine's load, when the log is missing, or when any image-format
# plugin is looked at or loaded.
# Usage: no_image_plugin_test.sh COMMAND...
set -uo pipefail
. "$(dirname "$0")/../window/wait_for.sh"
deadline=$(scaled_deadline 60)
log=$(QT_DEBUG_PLUGINS=1 timeout "$deadline" "$@" 2>&1)
status=$?
[ "$status" -ne 124 ] || { echo "$log"; echo "the start-up took more than ${deadline}s"; exit 1; }
[ "$status" -eq 0 ] || { echo "$log"; echo "the start-up ended with status $status"; exit 1; }
grep -q 'plugins/platforms/.*loaded library' <<<"$log" || { echo "$log"; echo "no plugin log"; exit 1; }
if grep imageformats <<<"$log"; then
  echo "the start-up looked for image-format plugins"
  exit 1
fi
