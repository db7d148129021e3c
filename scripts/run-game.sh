#!/usr/bin/env bash
# Installs what is missing, builds the game (the program and its asset
# manifests, not the tests or benchmarks), and starts it with its bundled content.
# A start with nothing to build prints only the game's own lines: the build's
# steps that run every time (the source re-check, the manifests) are not shown.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" jivvin manifests 2>&1 |
  { grep --line-buffered -v -e '^\[[0-9]*/[0-9]*\] Re-checking globbed directories' \
      -e '^\[[0-9]*/[0-9]*\] cd .*make_manifests ' -e '^ninja: no work to do' || true; }
cd "$root"
exec "${BUILD_DIR:-$root/build}/jivvin" "$@"
