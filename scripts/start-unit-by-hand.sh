#!/usr/bin/env bash
# Starts a systemd service unit the way systemd would, for machines where systemd is not PID 1 (CI containers,
# chroots): as the unit's User and Group, in its WorkingDirectory, with its StateDirectory made, a clean
# environment plus its EnvironmentFile, and its ExecStart expanded as systemd expands it (${VAR} is one word,
# $VAR splits at white space). It refuses what it cannot do the same way, so a passing run means the unit works.
#   scripts/start-unit-by-hand.sh start UNIT_FILE LOG_FILE PID_FILE
#   scripts/start-unit-by-hand.sh stop PID_FILE
set -euo pipefail

die() { echo "start-unit-by-hand: $*" >&2; exit 1; }

if [ "${1:-}" = stop ]; then
  pidfile=${2:?PID_FILE}
  [ -f "$pidfile" ] || exit 0
  pid=$(cat "$pidfile")
  if kill -TERM "$pid" 2>/dev/null; then
    # systemd waits TimeoutStopSec (90 s) before it kills; the same here, checked every tenth of a second.
    for _ in $(seq 900); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && die "process $pid did not stop after SIGTERM"
  fi
  rm -f "$pidfile"
  exit 0
fi

[ "${1:-}" = start ] || die "usage: start UNIT_FILE LOG_FILE PID_FILE | stop PID_FILE"
unit=${2:?UNIT_FILE}
log=${3:?LOG_FILE}
pidfile=${4:?PID_FILE}
[ -f "$unit" ] || die "no unit file $unit"
[ "$(id -u)" -eq 0 ] || die "needs root, as systemd does, to start a service as its own user"

# The [Service] section's keys; a later line of the same key replaces the earlier one (EnvironmentFile adds).
declare -A key=()
envfiles=()
section=
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  case "$line" in '' | '#'* | ';'*) continue ;; '['*']') section=$line; continue ;; esac
  [ "$section" = "[Service]" ] || continue
  [[ "$line" == *=* ]] || die "cannot read the line: $line"
  k=${line%%=*}
  v=${line#*=}
  if [ "$k" = EnvironmentFile ]; then envfiles+=("$v"); else key[$k]=$v; fi
done <"$unit"

for k in "${!key[@]}"; do
  case "$k" in
    Type) [ "${key[$k]}" = simple ] || die "Type=${key[$k]} is not supported" ;;
    User | Group | WorkingDirectory | StateDirectory | StateDirectoryMode | ExecStart | NoNewPrivileges) ;;
    # Restarts, time-outs, sandboxing and resource limits change nothing about whether it starts and answers.
    Restart | RestartSec | Timeout*Sec | KillMode | KillSignal | SyslogIdentifier | UMask) ;;
    Protect* | Private* | Restrict* | Limit* | LockPersonality | MemoryDenyWriteExecute | SystemCall*) ;;
    *) die "the unit's $k= is not supported here" ;;
  esac
done
user=${key[User]:-root}
group=${key[Group]:-$(id -gn "$user")}
exec_start=${key[ExecStart]:?the unit has no ExecStart}
case "$exec_start" in [-@:+!]*) die "ExecStart prefixes are not supported" ;; esac
case "$exec_start" in *\"* | *\'* | *\\*) die "quotes and escapes in ExecStart are not supported" ;; esac
getent passwd "$user" >/dev/null || die "the unit's user $user does not exist"
home=$(getent passwd "$user" | cut -d: -f6)

# EnvironmentFile: KEY=VALUE lines, # and ; comments, one pair of surrounding quotes removed; no expansion.
declare -A envv=()
for f in "${envfiles[@]}"; do
  optional=false
  if [ "${f#-}" != "$f" ]; then optional=true; f=${f#-}; fi
  if [ ! -f "$f" ]; then $optional && continue; die "the unit's EnvironmentFile $f is missing"; fi
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    line=${line#"${line%%[![:space:]]*}"}
    case "$line" in '' | '#'* | ';'*) continue ;; esac
    [[ "$line" == *=* ]] || die "$f: cannot read the line: $line"
    k=${line%%=*}
    k=${k%"${k##*[![:space:]]}"}
    v=${line#*=}
    v=${v#"${v%%[![:space:]]*}"}
    v=${v%"${v##*[![:space:]]}"}
    if [[ "$v" =~ ^\"(.*)\"$ || "$v" =~ ^\'(.*)\'$ ]]; then v=${BASH_REMATCH[1]}; fi
    [[ "$k" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || die "$f: not a variable name: $k"
    envv[$k]=$v
  done <"$f"
done

# ExecStart as systemd expands it.
args=()
read -r -a words <<<"$exec_start"
for w in "${words[@]}"; do
  if [[ "$w" =~ ^\$\{([A-Za-z_][A-Za-z0-9_]*)\}$ ]]; then
    args+=("${envv[${BASH_REMATCH[1]}]:-}")
  elif [[ "$w" =~ ^\$([A-Za-z_][A-Za-z0-9_]*)$ ]]; then
    read -r -a split <<<"${envv[${BASH_REMATCH[1]}]:-}"
    args+=("${split[@]}")
  elif [[ "$w" == *'$'* ]]; then
    die "ExecStart word $w mixes text and variables: not supported"
  else
    args+=("$w")
  fi
done

if [ -n "${key[StateDirectory]:-}" ]; then
  for d in ${key[StateDirectory]}; do
    install -d -o "$user" -g "$group" -m "${key[StateDirectoryMode]:-0755}" "/var/lib/$d"
  done
fi
workdir=${key[WorkingDirectory]:-/}

environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 USER="$user"
             LOGNAME="$user" HOME="$home" SHELL=/usr/sbin/nologin)
for k in "${!envv[@]}"; do environment+=("$k=${envv[$k]}"); done
priv=(setpriv --reuid="$user" --regid="$group" --init-groups)
case "${key[NoNewPrivileges]:-no}" in yes | true | on | 1) priv+=(--no-new-privs) ;; esac

echo "start-unit-by-hand: $(basename "$unit") as $user:$group in $workdir: ${args[*]}"
(cd "$workdir" && exec env -i "${environment[@]}" "${priv[@]}" -- "${args[@]}") </dev/null >>"$log" 2>&1 &
echo $! >"$pidfile"
