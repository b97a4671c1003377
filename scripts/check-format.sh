#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
# `bash scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find app db library cheats files online resources tests bench -name '*.cpp' -o -name '*.h')
if [[ ${1:-} == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "Some files are not formatted: run 'bash scripts/check-format.sh --fix'." >&2
    exit 1
fi
echo "All ${#files[@]} files are formatted."
