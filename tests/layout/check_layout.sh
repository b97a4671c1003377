#!/usr/bin/env bash
# The rules of the source tree that neither the compiler nor the linker can see:
#   - a data folder (app/data, db, files) includes no header of a UI folder;
#   - the cheat window (cheats/) includes nothing of the game list (library/), which opens
#     it: what both use lives in app/ui;
#   - SQL runs only in db/: no Qt SQL query or connection class and no statement text in
#     any other folder of the program;
#   - every source sits in the library its folder stands for (sources.cmake).
# Usage: check_layout.sh <source tree>
set -uo pipefail
cd "$1" || exit 2

data_folders=(app/data db files)
ui_folders=(app/ui library cheats online)
failed=0
fail() {
    echo "$1"
    failed=1
}

sources_in() { find "$@" -maxdepth 1 -name '*.cpp' -o -maxdepth 1 -name '*.h' | sort; }

for file in $(sources_in "${data_folders[@]}"); do
    while IFS= read -r line; do
        fail "$file includes a header of the UI library: $line"
    done < <(grep -nE '#include "(app/ui|library|cheats|online)/' "$file")
done

for file in $(sources_in cheats); do
    while IFS= read -r line; do
        fail "$file includes a header of the game list: $line"
    done < <(grep -nE '#include "library/' "$file")
done

for file in $(sources_in "${ui_folders[@]}" app/data files) app/main.cpp; do
    while IFS= read -r line; do
        fail "$file runs SQL outside db/: $line"
    done < <(grep -nE '\bQSql(Query|Database|QueryModel|TableModel|Record)\b|"(SELECT|INSERT|UPDATE|DELETE|CREATE|PRAGMA|ATTACH|BEGIN|COMMIT) ' "$file")
done

listed() { # <list name> -> the files listed in that list over every sources.cmake
    sed -n "/$1/,/)/p" */sources.cmake | grep -oE '[a-z]+(/[a-z]+)?/[A-Za-z0-9_]+\.(cpp|h)'
}
data_listed=$(listed NKR_DATA_SOURCES)
ui_listed=$(listed NKR_UI_SOURCES)
for file in $(sources_in "${data_folders[@]}"); do
    grep -qx "$file" <<<"$data_listed" || fail "$file is not listed in NKR_DATA_SOURCES"
done
for file in $(sources_in "${ui_folders[@]}"); do
    grep -qx "$file" <<<"$ui_listed" || fail "$file is not listed in NKR_UI_SOURCES"
done
for file in $data_listed $ui_listed; do
    [[ -f $file ]] || fail "$file is listed in a sources.cmake but does not exist"
done

if ((failed)); then
    exit 1
fi
echo "The layout holds: data folders include no UI header, the cheat window nothing of the game list, SQL only in db/, every source in its library."
