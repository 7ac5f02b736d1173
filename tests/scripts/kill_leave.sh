#!/usr/bin/env bash
# The program is killed (SIGKILL) at random moments while it colors a page and leaves it, many
# times. After each kill, once the next launch has started, the page's picture and thumbnail
# must be one of the two whole pairs an uninterrupted leave writes, never a broken or mixed one,
# and no picture was set aside as unreadable.
#   kill_leave.sh COLORWOOD WORKDIR SCRIPTDIR [ROUNDS]
set -euo pipefail
app=$1 work=$2 scripts=$3 rounds=${4:-16}
rm -rf "$work"
mkdir -p "$work"
cd "$work"
data="$work/data"
art="$data/data/My Works"
run() { "$app" --headless --seed 1 --size 360x640 --data-dir "$data" "$@" > /dev/null; }
for color in Color_0 Color_6; do
  sed "s/COLOR/$color/" "$scripts/leave_color.script" > "$color.script"
done
pair() { cat "$art/0_image_1.png" "$art/0_display_1.png" | md5sum | cut -d' ' -f1; }

# The first launch greets the parents; then one whole leave with each color gives the pairs.
run --script "$scripts/launch.script"
run --script Color_0.script
first=$(pair)
run --script Color_6.script
second=$(pair)
[[ $first != "$second" ]] || { echo "the two colors gave the same files"; exit 1; }

last=$second
changed=0
seed=${KILL_SEED:-$RANDOM}
echo "seed $seed"
RANDOM=$seed
for ((round = 0; round < rounds; ++round)); do
  color=$([[ $((round % 2)) == 0 ]] && echo Color_0 || echo Color_6)
  "$app" --headless --seed 1 --size 360x640 --data-dir "$data" --script "$color.script" > /dev/null &
  pid=$!
  # Leaving takes place about 2.6 to 3.3 s into a run on an idle machine; the kills are spread
  # over that stretch and around it.
  ms=$((2300 + RANDOM % 1400))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  run --frames 2  # the next launch
  [[ -n $(ls -A "$art" | grep '\.next$' || true) ]] && echo "round $round: a cut-short store was left" && exit 1
  now=$(pair)
  [[ $now == "$last" ]] || changed=$((changed + 1))
  last=$now
  if [[ $now != "$first" && $now != "$second" ]]; then
    echo "round $round: the picture and thumbnail are not a whole pair"
    exit 1
  fi
  if ls "$art" | grep -q unreadable; then
    echo "round $round: a picture was set aside as unreadable"
    exit 1
  fi
done
echo "$rounds kills, every page whole; the stored picture changed $changed times"
