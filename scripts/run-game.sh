#!/usr/bin/env bash
# Installs what is missing, builds the game (the program and its asset
# manifests, not the tests or benchmarks), and starts it with its bundled content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" jivvin manifests
cd "$root"
exec "${BUILD_DIR:-$root/build}/jivvin" "$@"
