#!/usr/bin/env bash
# Reruns every content writer of this folder, one at a time, and fails naming each one that changed the committed
# content (a writer must write only its own rows, texts, buttons and pictures, the same bytes each run). Run it on a
# clean checkout: whatever a writer changes is put back before the next one runs.
set -uo pipefail
cd "$(dirname "$0")"
root=$(git rev-parse --show-toplevel)
if [ -n "$(git -C "$root" status --porcelain -- content)" ]; then
  echo "check_writers: content/ has changes of its own; commit or stash them first" >&2
  exit 2
fi
failed=0
for writer in make_*.py; do
  if ! python3 "$writer" >/dev/null; then
    echo "check_writers: $writer failed"
    failed=1
  fi
  changed=$(git -C "$root" status --porcelain -- content)
  if [ -n "$changed" ]; then
    echo "check_writers: $writer changed:"
    echo "$changed" | sed 's/^/  /'
    failed=1
    git -C "$root" checkout -q -- content
    git -C "$root" clean -fdq -- content
  fi
done
[ $failed -eq 0 ] && echo "check_writers: every writer leaves the content as committed"
exit $failed
