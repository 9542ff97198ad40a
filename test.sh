#!/usr/bin/env bash
# Sets up, builds and runs every test. The last lines are ctest's own summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh"
cd "${QUORVALE_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 TZ=UTC
exec ctest --output-on-failure --parallel "$(nproc)" "$@"
