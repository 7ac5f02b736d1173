#!/usr/bin/env bash
# End-to-end runs of the desktop program in a real SDL2 window under Xvfb.
#   window_e2e.sh COLORWOOD SCRIPT SCENE same-picture
#       the window, driven by SCRIPT on the virtual clock, shows exactly the frame the headless
#       backend makes from the same script
#   window_e2e.sh COLORWOOD - SCENE click X Y EXPECTED-LOG
#       a real mouse click (xdotool) at window pixel X,Y (top-left origin) reaches the app:
#       its log shows EXPECTED-LOG
#   window_e2e.sh COLORWOOD - - kiosk
#       under a window manager, in --kiosk: the window manager's close request (WM_DELETE_WINDOW,
#       sent as wmctrl -c asks it to) shows the parental gate and the program keeps running;
#       closed again, Alt+F4 asks again; a grown-up's year tapped on the gate's keys quits it
#       with status 0
#   window_e2e.sh COLORWOOD - - placement
#       the window opens where the user left it last time, at that size; a broken record of it
#       is ignored with a log line and the window opens at its default place
set -euo pipefail
app=$1 script=$2 scene=$3 mode=$4
shift 4
work=$(mktemp -d)
size=270x480

cleanup() {
  [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to a file, so tests running side by
# side never race for one.
# The kiosk run covers the display: one exactly twice the frame keeps its keys easy to find.
screen=800x900x24
[[ "$mode" == kiosk ]] && screen=540x960x24
Xvfb -displayfd 4 -screen 0 $screen -nolisten tcp 4>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=
for _ in $(seq 200); do
  if [[ -s "$work/display" ]]; then display=:$(tr -d '[:space:]' <"$work/display"); break; fi
  sleep 0.05
done
[[ -n "$display" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=$display SDL_AUDIODRIVER=dummy

case "$mode" in
  same-picture)
    "$app" --headless --size $size --seed 1 --data-dir "$work/h" --scene "$scene" \
      --script "$script" --screenshot "$work/headless.png" >"$work/headless.log"
    "$app" --size $size --seed 1 --data-dir "$work/w" --scene "$scene" \
      --script "$script" --screenshot "$work/window.png" >"$work/window.log"
    if ! cmp -s "$work/headless.png" "$work/window.png"; then
      echo "the window's picture differs from the headless frame"
      mkdir -p "${E2E_KEEP:-/tmp/colorwood-e2e}"
      cp "$work"/*.png "${E2E_KEEP:-/tmp/colorwood-e2e}/"
      exit 1
    fi
    echo "the window shows the headless frame exactly"
    ;;
  click)
    x=$1 y=$2 expected=$3
    "$app" --size $size --seed 1 --data-dir "$work/w" --scene "$scene" --seconds 8 \
      >"$work/window.log" 2>&1 &
    app_pid=$!
    window=
    for _ in $(seq 100); do
      window=$(xdotool search --sync --onlyvisible --name '^Colorwood$' 2>/dev/null | head -n1 || true)
      [[ -n "$window" ]] && break
      sleep 0.05
    done
    [[ -n "$window" ]] || { echo "the window did not open"; cat "$work/window.log"; exit 1; }
    sleep 1
    xdotool mousemove --window "$window" "$x" "$y" click 1
    for _ in $(seq 100); do
      grep -qF -- "$expected" "$work/window.log" && break
      sleep 0.05
    done
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    if ! grep -qF -- "$expected" "$work/window.log"; then
      echo "the click did not reach the app; its log:"
      cat "$work/window.log"
      exit 1
    fi
    echo "the click reached the app: $expected"
    ;;
  placement)
    # Starts a windowed run of S seconds in the background; sets window to its window.
    start() {
      "$app" --size $size --seed 1 --data-dir "$work/w" --seconds "$1" >>"$work/window.log" 2>&1 &
      app_pid=$!
      window=
      for _ in $(seq 100); do
        window=$(xdotool search --sync --onlyvisible --name '^Colorwood$' 2>/dev/null | head -n1 || true)
        [[ -n "$window" ]] && break
        sleep 0.05
      done
      [[ -n "$window" ]] || { echo "the window did not open"; cat "$work/window.log"; exit 1; }
      sleep 0.5
    }
    geometry() { xdotool getwindowgeometry "$window" | tr -s ' ' | tr '\n' ' '; }
    finish() { wait "$app_pid"; app_pid=; }
    start 3
    xdotool windowmove "$window" 40 50 windowsize "$window" 200 356
    finish
    start 2
    placed=$(geometry)
    finish
    [[ "$placed" == *"Position: 40,50 "*"Geometry: 200x356"* ]] ||
      { echo "the window did not come back where it was left: $placed"; exit 1; }
    echo "{\"x\": 40, \"y\"" >"$work/w/data/window.json"
    start 2
    fresh=$(geometry)
    finish
    grep -qF "Window: ignored the saved place in $work/w/data/window.json" "$work/window.log" ||
      { echo "the broken record was not reported; the log:"; cat "$work/window.log"; exit 1; }
    [[ "$fresh" == *"Geometry: 270x480"* ]] ||
      { echo "with a broken record the window did not open at its default size: $fresh"; exit 1; }
    echo "the window came back where it was left, and a broken record was ignored"
    ;;
  kiosk)
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
    wmctrl -m >/dev/null 2>&1 || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
    "$app" --kiosk --size $size --seed 1 --data-dir "$work/w" >"$work/window.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 200); do
      grep -qF "Launch: home scene loaded" "$work/window.log" && break
      sleep 0.05
    done
    grep -qF "Launch: home scene loaded" "$work/window.log" ||
      { echo "the home screen did not open"; cat "$work/window.log"; exit 1; }
    sleep 0.5
    # The window manager's close request, as its close button or Alt+F4 would send it.
    wmctrl -c Colorwood
    for _ in $(seq 100); do
      grep -qF "Lockdown: the parental gate asks before quitting" "$work/window.log" && break
      sleep 0.05
    done
    sleep 1
    if ! kill -0 "$app_pid" 2>/dev/null; then
      echo "the program ended on a close request in kiosk mode; its log:"
      cat "$work/window.log"
      exit 1
    fi
    grep -qF "Lockdown: the parental gate asks before quitting" "$work/window.log" ||
      { echo "the close request did not show the gate; its log:"; cat "$work/window.log"; exit 1; }
    # The gate's Close key (the 270x480 frame fills the 540x960 display at twice its size),
    # then Alt+F4, which the kiosk window takes from the window manager: the gate asks again.
    xdotool mousemove 395 700 click 1
    sleep 0.8
    xdotool key alt+F4
    for _ in $(seq 100); do
      (($(grep -cF "Lockdown: the parental gate asks before quitting" "$work/window.log") >= 2)) && break
      sleep 0.05
    done
    (($(grep -cF "Lockdown: the parental gate asks before quitting" "$work/window.log") >= 2)) ||
      { echo "Alt+F4 did not ask the gate again; the log:"; cat "$work/window.log"; exit 1; }
    sleep 1
    # 1980 on the gate's keys.
    for key in "145 430" "395 610" "270 610" "270 700"; do
      xdotool mousemove $key click 1
      sleep 0.3
    done
    status=
    for _ in $(seq 100); do
      if ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid" && status=0 || status=$?
        break
      fi
      sleep 0.05
    done
    app_pid=
    if [[ "$status" != 0 ]]; then
      echo "a right answer did not quit with status 0 (status ${status:-still running}); its log:"
      cat "$work/window.log"
      exit 1
    fi
    grep -qF "Application: quitting" "$work/window.log" ||
      { echo "the program ended without quitting; its log:"; cat "$work/window.log"; exit 1; }
    echo "in kiosk mode the close request asked the gate, and the right answer quit with status 0"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
