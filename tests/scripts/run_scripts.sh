#!/usr/bin/env bash
# Runs headless scripts one after another on the same saved data, as one child's launches:
#   run_scripts.sh COLORWOOD SIZE WORKDIR [--OPTION...] SCRIPT...
# SIZE is the screen (WxH). An argument starting with -- is a program option for the scripts
# after it (--kiosk). Screenshots named in the scripts land under WORKDIR. Fails at the first
# script that fails.
set -euo pipefail
app=$1 size=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
options=()
for script in "$@"; do
  if [[ "$script" == --* ]]; then
    options+=("$script")
    continue
  fi
  echo "== $(basename "$script") ${options[*]}"
  "$app" --headless --seed 1 --size "$size" --data-dir "$work/data" "${options[@]}" \
    --script "$script"
done
