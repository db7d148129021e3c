#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with its bundled content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root"
exec "${BUILD_DIR:-$root/build}/jivvin" "$@"
