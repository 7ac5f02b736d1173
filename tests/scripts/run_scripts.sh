#!/usr/bin/env bash
# Runs headless scripts one after another on the same saved data, as one child's launches:
#   run_scripts.sh COLORWOOD SIZE WORKDIR SCRIPT...
# SIZE is the screen (WxH). Screenshots named in the scripts land under WORKDIR. Fails at the
# first script that fails.
set -euo pipefail
app=$1 size=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
for script in "$@"; do
  echo "== $(basename "$script")"
  "$app" --headless --seed 1 --size "$size" --data-dir "$work/data" --script "$script"
done
