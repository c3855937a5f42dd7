#!/bin/bash
# Instructions per program of bench/script_programs, ours against Lua 5.4, as callgrind counts them (whole
# processes: `qo-script run NAME.qs` against `lua5.4 NAME.lua`), one line per program with the ratio.
# Usage: bench/script_callgrind.sh BUILD_DIR [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool="${1:?usage: $0 BUILD_DIR [NAME...]}/qo-script"
shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for file in "$here"/script_programs/*.qs; do names+=("$(basename "$file" .qs)"); done
fi
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
printf "%-20s %13s %13s %6s\n" program ours lua ratio
for name in "${names[@]}"; do
  ours=$(count "$tool" run "$here/script_programs/$name.qs")
  lua=$(count lua5.4 "$here/script_programs/$name.lua")
  printf "%-20s %13s %13s %6.3f\n" "$name" "$ours" "$lua" "$(echo "$ours / $lua" | bc -l)"
done
