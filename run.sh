#!/usr/bin/env bash
# Sets up, builds and starts Quorvale.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh" Quorvale QuorvaleInstallDb
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TXT'
Quorvale is a desktop program and needs a display, but none is set (DISPLAY is empty).
Start it from a desktop session, or give it a virtual display:
    xvfb-run -a ./run.sh
TXT
  exit 1
fi
exec "${QUORVALE_BUILD_DIR:-$here/build}/Quorvale" "$@"
