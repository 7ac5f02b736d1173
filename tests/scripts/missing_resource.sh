#!/usr/bin/env bash
# A picture the app names but the build lacks fails a scripted run, naming the picture:
#   missing_resource.sh COLORWOOD RESOURCES WORKDIR SCRIPT RESOURCE
# Copies RESOURCES to WORKDIR without RESOURCE (a resource path such as UI/ButtonPurple), runs
# SCRIPT on the copy and passes when the run fails with a line naming RESOURCE.
set -euo pipefail
app=$1 resources=$2 work=$3 script=$4 resource=$5
rm -rf "$work"
mkdir -p "$work"
cp -rL "$resources" "$work/resources"
rm "$work/resources/$resource.png"
status=0
output=$(cd "$work" && COLORWOOD_RESOURCES="$work/resources" "$app" --headless --size 360x640 \
  --data-dir "$work/data" --script "$script" 2>&1) || status=$?
if ((status == 0)); then
  echo "the run passed without $resource"
  exit 1
fi
if ! grep -q "missing resource texture \"$resource\"" <<<"$output"; then
  echo "the run failed without naming $resource:"
  tail -n 5 <<<"$output"
  exit 1
fi
echo "failed as it should: $(grep -m1 'missing resource' <<<"$output")"
