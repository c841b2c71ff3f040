#!/usr/bin/env bash
# Builds the Debian packages from an already built tree (nothing is recompiled) and tries them on this machine:
# apt-get install, start (the game headless, the service answering /v1/health), remove and purge, checking at
# each step that nothing is left half-done, running or dangling. It changes the system it runs on: run it as
# root on a machine or in a chroot that may be thrown away, as CI's is.
#   scripts/check-packages.sh [BUILD_DIR]     build the packages in BUILD_DIR (default build/release), try them
#   scripts/check-packages.sh --try DIR       try the .deb files already in DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive

step() { echo; echo "== $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

if [ "${1:-}" = --try ]; then
  debs=$(cd "${2:?--try needs a folder}" && pwd)
else
  build=$(cd "${1:-$root/build/release}" && pwd)
  step "building the packages from $build"
  (cd "$build" && cpack -G DEB) || fail "cpack"
  debs=$build/packages
fi
game_deb=$(ls "$debs"/umbrafen_*.deb)
server_deb=$(ls "$debs"/umbrafen-server_*.deb)
[ "$(id -u)" -eq 0 ] || fail "installing packages needs root"
apt=(apt-get -y -o DPkg::Lock::Timeout=600)
unit=umbrafen-server.service
unit_file=/usr/lib/systemd/system/$unit
conf=/etc/umbrafen/server.conf
work=$(mktemp -d)
by_hand_pid=$work/server.pid
cleanup() {
  "$root/scripts/start-unit-by-hand.sh" stop "$by_hand_pid" || true
  rm -rf "$work"
}
trap cleanup EXIT

# A machine that is kept between runs may hold what an earlier, failed run left.
for p in umbrafen-server umbrafen; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    "" | *not-installed) ;;
    *) step "$p is on this machine from an earlier run ($status): purging it first"; dpkg --purge "$p" ;;
  esac
done

dpkg_clean() {
  local audit
  audit=$(dpkg --audit)
  [ -z "$audit" ] || fail "dpkg --audit: $audit"
}

step "apt-get install ./$(basename "$game_deb") ./$(basename "$server_deb")"
"${apt[@]}" install "$game_deb" "$server_deb"
for p in umbrafen umbrafen-server; do
  [ "$(dpkg-query -W -f='${Status}' "$p")" = "install ok installed" ] || fail "$p is not fully installed"
done
dpkg_clean
[ -x /usr/bin/umbrafen-verify ] && [ -x /usr/lib/umbrafen-server/umbrafen-verify ] ||
  fail "the check of recorded wins is not installed with the game and the server"
ok "both packages installed and configured"

step "the game: umbrafen --headless --frames 60"
mkdir -p "$work/home"
HOME=$work/home XDG_DATA_HOME=$work/home/data umbrafen --headless --frames 60 >"$work/game.log" 2>&1 ||
  { cat "$work/game.log"; fail "the installed game did not run"; }
grep -qx "Game data: /usr/share/umbrafen" "$work/game.log" || { cat "$work/game.log"; fail "the game did not find /usr/share/umbrafen"; }
ok "60 frames, game data found in /usr/share/umbrafen"
desktop-file-validate /usr/share/applications/org.umbrafen.Umbrafen.desktop || fail "desktop entry"
appstreamcli validate --no-net --strict /usr/share/metainfo/org.umbrafen.Umbrafen.metainfo.xml >/dev/null || fail "metainfo"
ok "desktop entry and metainfo valid where installed"

step "the service's setting-up"
getent passwd umbrafen | grep -q ':/var/lib/umbrafen:/usr/sbin/nologin$' || fail "no system user umbrafen: $(getent passwd umbrafen)"
[ "$(stat -c '%U:%G %a' /var/lib/umbrafen)" = "umbrafen:umbrafen 750" ] || fail "/var/lib/umbrafen: $(stat -c '%U:%G %a' /var/lib/umbrafen)"
[ "$(stat -c '%U:%G %a' "$conf")" = "root:umbrafen 640" ] || fail "$conf: $(stat -c '%U:%G %a' "$conf")"
# deb-systemd-helper links the unit through /lib when /lib is the merged /usr/lib.
[ "$(readlink -f /etc/systemd/system/multi-user.target.wants/$unit)" = "$(readlink -f "$unit_file")" ] ||
  fail "the unit is not enabled"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$unit_file" || fail "systemd-analyze verify $unit_file"
  ok "systemd-analyze verify passes"
fi
ok "user umbrafen, /var/lib/umbrafen (umbrafen 750), $conf (root:umbrafen 640), $unit enabled"

listen=$(sed -n 's/^UMB_LISTEN=//p' "$conf")
url=http://$listen
if [ -d /run/systemd/system ]; then
  step "systemd runs here: the package started $unit"
  systemctl is-enabled "$unit"
  if ! systemctl is-active --quiet "$unit" && [ -x /usr/sbin/policy-rc.d ]; then
    rc=0
    /usr/sbin/policy-rc.d "$unit" start || rc=$?
    if [ "$rc" = 101 ]; then
      echo "policy-rc.d here forbids starting services from package scripts: starting $unit with systemctl"
      systemctl start "$unit"
    fi
  fi
else
  step "systemd is not running here (PID 1 is '$(cat /proc/1/comm 2>/dev/null || echo unknown)'): the package enabled $unit but could not start it; starting it by hand as the unit would (scripts/start-unit-by-hand.sh)"
  "$root/scripts/start-unit-by-hand.sh" start "$unit_file" "$work/server.log" "$by_hand_pid"
fi
answer=
for _ in $(seq 100); do
  answer=$(curl -fsS --max-time 2 "$url/v1/health" 2>/dev/null) && break
  sleep 0.2
done
[ "$answer" = '{"ok":true}' ] || { [ -f "$work/server.log" ] && cat "$work/server.log"; fail "no health answer from $url"; }
ok "GET $url/v1/health -> $answer"
if [ -d /run/systemd/system ]; then
  pid=$(systemctl show -p MainPID --value "$unit")
else
  pid=$(cat "$by_hand_pid")
fi
[ "$(ps -o user= -p "$pid")" = umbrafen ] || fail "the server runs as $(ps -o user= -p "$pid"), not umbrafen"
[ "$(stat -c %U /var/lib/umbrafen/umbrafen.sqlite)" = umbrafen ] || fail "the store is not the service user's"
ok "the server (pid $pid) runs as umbrafen over /var/lib/umbrafen/umbrafen.sqlite"

if [ ! -d /run/systemd/system ]; then
  step "stopping the server started by hand (with systemd, the package's prerm stops it)"
  "$root/scripts/start-unit-by-hand.sh" stop "$by_hand_pid"
  grep -q "umbrafen-server: stopped" "$work/server.log" || { cat "$work/server.log"; fail "the server did not stop cleanly"; }
  curl -fsS --max-time 2 "$url/v1/health" >/dev/null 2>&1 && fail "something still answers on $url"
  ok "stopped cleanly; nothing answers on $url"
fi

step "apt-get remove umbrafen umbrafen-server (after an operator's change to $conf)"
sed -i 's/^UMB_THREADS=.*/UMB_THREADS=3/' "$conf"
"${apt[@]}" remove umbrafen umbrafen-server
dpkg_clean
for f in /usr/bin/umbrafen /usr/bin/umbrafen-server /usr/bin/umbrafen-verify /usr/lib/umbrafen-server "$unit_file" \
         /usr/share/umbrafen; do
  [ ! -e "$f" ] || fail "$f is still there"
done
pgrep -u umbrafen >/dev/null && fail "a process of umbrafen still runs"
[ "$(readlink /etc/systemd/system/$unit)" = /dev/null ] || fail "the removed unit is not masked"
[ -f "$conf" ] && [ -d /var/lib/umbrafen ] || fail "removal (not purge) must keep the settings and the store"
if [ -d /run/systemd/system ] && systemctl is-active --quiet "$unit"; then fail "$unit still active"; fi
curl -fsS --max-time 2 "$url/v1/health" >/dev/null 2>&1 && fail "something still answers on $url"
ok "programs gone, nothing running, unit masked, settings and store kept for a reinstall"

step "reinstalling umbrafen-server after removal: the operator's settings and the enabled unit come back"
"${apt[@]}" install "$server_deb"
dpkg_clean
grep -qx "UMB_THREADS=3" "$conf" || fail "the operator's change to $conf was lost"
[ ! -e /etc/systemd/system/$unit ] || fail "the unit is still masked"
[ "$(readlink -f /etc/systemd/system/multi-user.target.wants/$unit)" = "$(readlink -f "$unit_file")" ] ||
  fail "the unit is not enabled again"
"${apt[@]}" remove umbrafen-server
ok "settings kept, unit unmasked and enabled again; removed again"

# apt no longer knows packages that came from files once they are removed; dpkg purges what they left (the game
# leaves nothing, so only the server is still known, by its settings).
left_config=$(dpkg-query -W -f='${Package} ${Status}\n' 'umbrafen*' 2>/dev/null | sed -n 's/ deinstall ok config-files$//p')
[ "$left_config" = umbrafen-server ] || fail "after removal dpkg should keep only umbrafen-server's settings, not: $left_config"
step "dpkg --purge umbrafen-server"
dpkg --purge umbrafen-server
dpkg_clean
[ -z "$(dpkg-query -W -f='${Package} ${Status}\n' 'umbrafen*' 2>/dev/null)" ] || fail "dpkg still knows: $(dpkg-query -W 'umbrafen*')"
# Where the packages put or made anything (not /usr/local, which may hold a developer's own install).
left=$(find /etc /var/lib /run /usr/bin /usr/lib/systemd /usr/share -name '*umbrafen*' 2>/dev/null | grep -v "^$root" || true)
[ -z "$left" ] || fail "left after purge: $left"
ok "nothing named umbrafen is left in /etc, /var/lib, /run, /usr/bin, /usr/lib/systemd or /usr/share; the system user umbrafen stays, as Debian's do"
step "packages OK"
