#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as the repository's .clang-format asks, naming
# each such file. `make format` formats them all.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing; scripts/install-deps.sh installs it" >&2
    exit 2
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: not a git work tree; the tracked sources are unknown" >&2
    exit 2
fi

unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')

if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${unformatted[@]}" >&2
    echo "check-format: ${#unformatted[@]} file(s) differ from .clang-format; run 'make format'" >&2
    exit 1
fi
