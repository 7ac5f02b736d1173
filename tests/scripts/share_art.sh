#!/usr/bin/env bash
# Saving and sharing a finished page and then a glow painting, as a parent would, with a home
# and a pictures folder of the test's own:
#   share_art.sh COLORWOOD WORKDIR SCRIPTDIR
# Passes when the two saves of the page left two pictures with distinct names in
# <pictures>/My Art, its two shares left exactly one share file in the data folder, both
# shares reached the share sheet, and nothing else in the data folder went; then when the
# glow save added the painting to the same album and the glow share left its own share file
# as the only one.
set -euo pipefail
app=$1 work=$2 scripts=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/data/data"
cd "$work"
export HOME="$work/home"
export XDG_PICTURES_DIR="$work/pictures"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
data="$work/data/data"
# A user's own picture and a file of an earlier share, side by side with the app's data.
echo "mine" > "$data/holiday.png"
echo "old" > "$data/010101010125_My Shared Art.png"
output=$("$app" --headless --seed 1 --size 360x640 --data-dir "$work/data" \
  --script "$scripts/share_art.script" 2>&1) || { tail -n 20 <<<"$output"; exit 1; }

fail() { echo "$1"; ls -la "$2" || true; exit 1; }
album="$work/pictures/My Art"
mapfile -t saved < <(ls "$album" 2> /dev/null | grep -E '^My Art [0-9]{12}( \([0-9]+\))?\.png$' || true)
((${#saved[@]} == 2)) || fail "expected 2 saved pictures in $album, found ${#saved[@]}" "$album"
[[ ${saved[0]} != "${saved[1]}" ]] || fail "the two saves have one name" "$album"
for picture in "${saved[@]}"; do
  head -c 8 "$album/$picture" | od -An -tx1 | grep -q '89 50 4e 47' ||
    fail "$picture is not a PNG" "$album"
done
mapfile -t shares < <(ls "$data" | grep '_My Shared Art\.png$' || true)
((${#shares[@]} == 1)) || fail "expected 1 share file, found ${#shares[@]}" "$data"
[[ ${shares[0]} =~ ^[0-9]{12}_My\ Shared\ Art\.png$ && ${shares[0]} != 010101010125* ]] ||
  fail "the share file left is not the last share's" "$data"
[[ -f $data/holiday.png ]] || fail "the user's own picture went" "$data"
recorded=$(grep -c 'ShareSheet: "Select sharing app" recorded 1 file(s)' <<<"$output" || true)
((recorded == 2)) || fail "expected 2 shares shown, found $recorded" "$data"
echo "saved: ${saved[*]}; shared: ${shares[0]}"

output=$("$app" --headless --seed 1 --size 360x640 --data-dir "$work/data" \
  --script "$scripts/glow_share.script" 2>&1) || { tail -n 20 <<<"$output"; exit 1; }
mapfile -t glow < <(ls "$album" | grep -E '^My Art [0-9]{2}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$' || true)
((${#glow[@]} == 1)) || fail "expected 1 glow painting in $album, found ${#glow[@]}" "$album"
(($(ls "$album" | wc -l) == 3)) || fail "the album should hold 3 pictures" "$album"
mapfile -t shares < <(ls "$data" | grep '_My Shared Art\.png$' || true)
((${#shares[@]} == 1)) || fail "expected 1 share file after the glow share, found ${#shares[@]}" "$data"
[[ ${shares[0]} =~ ^[0-9]{2}-[0-9]{2}-[0-9]{4}_[0-9]{2}-[0-9]{2}-[0-9]{2}_My\ Shared\ Art\.png$ ]] ||
  fail "the share file left is not the glow share's: ${shares[0]}" "$data"
[[ -f $data/holiday.png ]] || fail "the user's own picture went" "$data"
echo "glow saved: ${glow[0]}; shared: ${shares[0]}"
