#!/usr/bin/env bash
# Fails when a C++ file under version control strays from the committed
# `.clang-format` layout, naming each file (clang-format 14).
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
bad=()
while IFS= read -r -d '' f; do
  if ! "$fmt" --dry-run -Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done < <(git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc')
if [[ ${#bad[@]} -gt 0 ]]; then
  printf 'not in the committed layout (run clang-format-14 -i on it):\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: every C++ file follows .clang-format"
