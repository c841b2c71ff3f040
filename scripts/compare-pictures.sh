#!/usr/bin/env bash
# Pictures that must not change by accident: the gallery, the menus and five levels, taken headless.
#   scripts/compare-pictures.sh shoot BUILD_DIR OUT_DIR        take the pictures with that build
#   scripts/compare-pictures.sh compare OLD_DIR NEW_DIR [TOL]  compare them (TOL: largest allowed channel change)
# Typical use: shoot with a build of main, shoot with your build, compare.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}
case "$cmd" in
  shoot)
    build=$(cd "${2:?build dir}" && pwd); out=${3:?output dir}
    mkdir -p "$out"; out=$(cd "$out" && pwd)
    data=$(mktemp -d); trap 'rm -rf "$data"' EXIT
    game="$build/src/app/umbrafen"; replay="$build/tools/replay/umb_replay"
    for scene in gallery:60 _00_MenuScene:120 Level_zSelect:120 _01_StatsScene:90 AreaSelect:90; do
      name=${scene%%:*}; frame=${scene#*:}
      "$game" --headless --data-dir "$data/$name" --scene "$name" --frames "$frame" \
        --screenshot "$frame:$out/scene-$name.png" >/dev/null 2>&1
    done
    for level in 1:100 20:150 45:150 86:150 86:420 99:200; do
      n=${level%%:*}; frame=${level#*:}
      "$replay" --shot "$frame:$out/level$(printf %03d "$n")-$frame.png" "$n" >/dev/null 2>&1 || true
      [ -f "$out/level$(printf %03d "$n")-$frame.png" ] || { echo "no picture of level $n at frame $frame" >&2; exit 1; }
    done
    ls "$out"
    ;;
  compare)
    old=${2:?old dir}; new=${3:?new dir}; tol=${4:-0}
    tool=${UMB_PICDIFF:-$root/build/release/tools/picdiff/umb_picdiff}
    "$tool" --tolerance "$tol" "$old" "$new"
    ;;
  *)
    sed -n '2,5p' "$0" >&2; exit 2 ;;
esac
