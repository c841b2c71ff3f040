#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere, and runs what was installed there:
# the game headless for a few frames (it must find its data beside itself), the server for one request. The
# desktop entry and the metainfo pass their validators and the man pages read without warnings.
#   tests/install/check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check_install.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli groff curl; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
P=$work/first
icons=()
for s in 16 22 24 32 48 64 128 256 512; do icons+=("share/icons/hicolor/${s}x${s}/apps/umbrafen.png"); done
for f in bin/umbrafen bin/umbrafen-server bin/umbrafen-verify lib/umbrafen-server/umbrafen-verify share/umbrafen/icon.png share/applications/org.umbrafen.Umbrafen.desktop \
         share/metainfo/org.umbrafen.Umbrafen.metainfo.xml share/man/man6/umbrafen.6.gz \
         share/man/man8/umbrafen-server.8.gz lib/systemd/system/umbrafen-server.service etc/umbrafen/server.conf \
         "${icons[@]}"; do
  [ -f "$P/$f" ] || fail "not installed: $f"
done
# Outside the packages' /usr prefix the unit names this prefix's program and settings, and nothing reached /etc.
grep -qx "ExecStart=$P/bin/umbrafen-server serve .*" "$P/lib/systemd/system/umbrafen-server.service" || fail "unit's ExecStart"
grep -qx "EnvironmentFile=$P/etc/umbrafen/server.conf" "$P/lib/systemd/system/umbrafen-server.service" || fail "unit's EnvironmentFile"
[ "$(stat -c %a "$P/etc/umbrafen/server.conf")" = 640 ] || fail "server.conf must not be readable by everyone"

desktop-file-validate "$P/share/applications/org.umbrafen.Umbrafen.desktop" || fail "desktop entry"
# Browsers hand umbrafen://level/ID links to the game through the entry.
grep -qx 'MimeType=.*x-scheme-handler/umbrafen;.*' "$P/share/applications/org.umbrafen.Umbrafen.desktop" ||
  fail "the desktop entry does not take umbrafen: links"
grep -qx 'Exec=umbrafen %u' "$P/share/applications/org.umbrafen.Umbrafen.desktop" || fail "the desktop entry passes no link"
appstreamcli validate --no-net --strict "$P/share/metainfo/org.umbrafen.Umbrafen.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "metainfo"; }
for page in "$P/share/man/man6/umbrafen.6.gz" "$P/share/man/man8/umbrafen-server.8.gz"; do
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# A moved prefix still works: the game finds its data relative to itself, not where it was installed.
mv "$work/first" "$work/moved"
P=$work/moved
mkdir -p "$work/home"
env -u UMB_DATA_DIR -u UMB_SERVER_URL HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  "$P/bin/umbrafen" --headless --frames 30 --screenshot "20:$work/shot.png" >"$work/game.log" 2>&1 ||
  { cat "$work/game.log"; fail "the installed game"; }
grep -qx "Game data: $P/share/umbrafen" "$work/game.log" || { cat "$work/game.log"; fail "the game did not find its data in $P/share/umbrafen"; }
[ -s "$work/shot.png" ] || fail "the installed game drew no picture"

"$P/bin/umbrafen-server" --listen 127.0.0.1:0 --db "sqlite:$work/server.sqlite" --pbkdf2-iterations 1000 \
  2>"$work/server.log" &
server_pid=$!
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^umbrafen-server: listening on \(http[^ ]*\).*/\1/p' "$work/server.log")
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; fail "the installed server stopped"; }
  sleep 0.1
done
[ -n "$url" ] || { cat "$work/server.log"; fail "the installed server did not start listening"; }
answer=$(curl -fsS --max-time 10 "$url/v1/health") || fail "no answer from $url/v1/health"
grep -q "^verification: $P/bin/umbrafen-verify " "$work/server.log" ||
  { cat "$work/server.log"; fail "the server did not find the verifier beside itself in $P"; }
[ "$answer" = '{"ok":true}' ] || fail "health answered $answer"
curl -fsS --max-time 10 "$url/" | grep -q '<title>Umbrafen' || fail "no front page at $url/"
status=$(curl -sS -o /dev/null -w '%{http_code}' --max-time 10 "$url/level/nosuchlevel") || fail "no answer for a level page"
[ "$status" = 404 ] || fail "an unknown level page answered $status"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly"
server_pid=
echo "installed tree OK: game and server ran from the moved prefix $P"
