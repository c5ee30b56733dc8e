#!/usr/bin/env bash
# Checks (or with --fix, applies) the style that .clang-format records. The
# tree is formatted by clang-format 14, Debian 12's; other major versions lay
# some constructs out differently, which would show as style changes that
# nobody made, so another version is refused rather than trusted.
set -euo pipefail
cd "$(dirname "$0")/.."
major=14
tool=""
for candidate in "clang-format-$major" clang-format; do
  if command -v "$candidate" >/dev/null &&
     [ "$("$candidate" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')" = "$major" ]; then
    tool="$candidate"
    break
  fi
done
if [ -z "$tool" ]; then
  echo "The style check needs clang-format $major (found: $(clang-format --version 2>/dev/null || echo none))." >&2
  exit 1
fi
if [ "${1:-}" = "--fix" ]; then
  git ls-files '*.cpp' '*.h' | xargs "$tool" -i
else
  git ls-files '*.cpp' '*.h' | xargs "$tool" --dry-run -Werror
fi
