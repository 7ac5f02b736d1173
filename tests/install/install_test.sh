#!/usr/bin/env bash
# The installed app, as a user gets it:
#   install_test.sh tour CMAKE BUILD TOUR-SCRIPT
#       installs the build into a temporary DESTDIR under /usr, hides the build tree's
#       resources from the program (an empty folder mounted over them, in a mount namespace of
#       its own, so other tests running meanwhile still see them) and runs the headless tour
#       from the installed copy, which must find its resources beside itself
#   install_test.sh package CPACK BUILD
#       makes the Debian package and holds it to lintian: no errors, no warnings
set -euo pipefail
mode=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$mode" in
  tour)
    cmake=$2 build=$3 tour=$4
    DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >"$work/install.log"
    program="$work/root/usr/bin/colorwood"
    [[ -x "$program" ]] || { echo "no program installed"; cat "$work/install.log"; exit 1; }
    for file in usr/share/applications/org.colorwood.app.desktop \
                usr/share/metainfo/org.colorwood.app.metainfo.xml \
                usr/share/icons/hicolor/scalable/apps/org.colorwood.app.svg \
                usr/share/icons/hicolor/48x48/apps/org.colorwood.app.png \
                usr/share/icons/hicolor/256x256/apps/org.colorwood.app.png \
                usr/share/colorwood/resources/ImageManager.json \
                usr/share/man/man6/colorwood.6.gz usr/share/doc/colorwood/copyright; do
      [[ -s "$work/root/$file" ]] || { echo "not installed: /$file"; exit 1; }
    done
    desktop-file-validate "$work/root/usr/share/applications/org.colorwood.app.desktop"
    appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.colorwood.app.metainfo.xml"
    if ! unshare --mount true 2>/dev/null; then
      echo "cannot make a mount namespace here (unshare --mount needs root), so the build"
      echo "tree's resources cannot be hidden from the installed program"
      exit 77
    fi
    mkdir -p "$work/run"
    cd "$work/run"
    unset COLORWOOD_RESOURCES
    # The build's own folder is what a program from the build tree would read.
    unshare --mount sh -c '
      mount -t tmpfs -o ro,size=1k colorwood-hidden "$1/resources" &&
      [ -z "$(ls -A "$1/resources")" ] &&
      exec "$2" --headless --seed 1 --size 1080x1920 --data-dir "$3/data" --script "$4"
    ' hide "$build" "$program" "$work/run" "$tour" >"$work/tour.log" 2>&1 || {
      echo "the installed program failed the tour; its log:"
      cat "$work/tour.log"
      exit 1
    }
    grep -q "Resources:" "$work/tour.log" && { echo "the installed program missed resources:"; grep "Resources:" "$work/tour.log"; exit 1; }
    [[ -s "$work/run/out/tour/06-showcase.png" ]] || { echo "the tour wrote no screenshots"; exit 1; }
    echo "the installed copy ran the tour on its own resources"
    ;;
  package)
    cpack=$2 build=$3
    (cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) || {
      echo "cpack failed:"; cat "$work/cpack.log"; exit 1
    }
    deb=$(ls "$work"/out/colorwood_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Runtime libraries only: no compiler, headers, test or build-time libraries.
    if grep -Eq -- '-dev|gtest|benchmark|rsvg|opencv' <<<"$depends"; then
      echo "the package asks for what only the build needs"
      exit 1
    fi
    grep -q 'libsdl2' <<<"$depends" || { echo "the package does not ask for SDL2"; exit 1; }
    lintian --fail-on error,warning "$deb"
    echo "lintian finds no error or warning in $(basename "$deb")"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
