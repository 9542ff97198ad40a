#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# there under a virtual X server with a fresh home folder: the files land
# where a Linux program's do, the menu entry is valid, the main window shows,
# and the database, settings and logs are kept in the user's data folder while
# nothing is written under the prefix.
#
#   installed_program.sh <build folder> [cmake]
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # Under xvfb-run: start the program, wait for its main window, end it. A
  # message the program shows first (on a machine without printers it says
  # so) is answered with Enter, as a user would.
  prefix="$2"; log="$3"
  "$prefix/bin/Quorvale" >"$log" 2>&1 &
  pid=$!
  shown=""
  answered=0
  for _ in $(seq 1 240); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before its window showed" >&2
      break
    fi
    main=$(xdotool search --onlyvisible --name '^Trust Account' 2>/dev/null | head -n 1 || true)
    if [ -n "$main" ] && xwininfo -id "$main" | grep -q "Map State: IsViewable"; then
      shown=yes
      break
    fi
    for box in $(xdotool search --onlyvisible --name '^Quorvale$' 2>/dev/null || true); do
      if [ "$answered" -lt 5 ]; then
        xdotool key --window "$box" Return >/dev/null 2>&1 || true
        answered=$((answered + 1))
      fi
    done
    sleep 0.5
  done
  echo "messages answered before the main window: $answered" >&2
  xwininfo -root -tree | grep -E '^ +0x[0-9a-f]+ "' >&2 || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$shown" ]
  exit $?
fi

build="$(cd "$1" && pwd)"
cmake="${2:-cmake}"
work="$(mktemp -d)"
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
prefix="$work/prefix"
home="$work/home"
mkdir -p "$home"

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/Quorvale" ] || fail "no executable bin/Quorvale"
for f in Quorvale.mdb zipcodes.csv zipcodes.LICENSE MasterLedgerTips.txt; do
  [ -f "$prefix/share/quorvale/$f" ] || fail "no shipped file share/quorvale/$f"
  [ ! -x "$prefix/share/quorvale/$f" ] || fail "share/quorvale/$f is executable"
done
desktop="$prefix/share/applications/quorvale.desktop"
[ -f "$desktop" ] || fail "no share/applications/quorvale.desktop"
desktop-file-validate "$desktop" || fail "quorvale.desktop does not validate"
[ -f "$prefix/share/icons/hicolor/scalable/apps/quorvale.svg" ] || fail "no scalable icon"
for s in 16 22 24 32 48 64 128 256; do
  f="$prefix/share/icons/hicolor/${s}x${s}/apps/quorvale.png"
  [ -f "$f" ] || fail "no ${s}x${s} icon"
done
# Nothing beside the executable but the executable.
[ "$(ls -A "$prefix/bin")" = "Quorvale" ] || fail "bin holds more than the executable: $(ls -A "$prefix/bin")"

# The prefix as a package leaves it: not writable (root writes there all the
# same; the installed program must not try).
chmod -R a-w "$prefix"
touch "$work/stamp"
sleep 1

log="$work/program.log"
# Two X servers started at once may pick the same display number; a server
# that failed to start is tried again.
for attempt in 1 2 3; do
  status=0
  env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" --inside "$prefix" "$log" \
    2>"$work/xvfb.err" || status=$?
  cat "$work/xvfb.err" >&2
  grep -q "Xvfb failed to start" "$work/xvfb.err" || break
  sleep $((attempt * 2))
done
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  fail "the installed program did not show its main window"
fi

data="$home/.local/share/Quorvale"
[ -f "$data/Quorvale.mdb" ] || fail "no database in the user's data folder"
[ -w "$data/Quorvale.mdb" ] || fail "the user's database cannot be written"
[ -d "$data/Quorvale_ErrorLog" ] || fail "no error log folder in the user's data folder"
[ -z "$(find "$prefix" -newer "$work/stamp" -print -quit)" ] || fail "the program wrote under the prefix: $(find "$prefix" -newer "$work/stamp")"
echo "installed into $prefix; the program showed its window and keeps its files in $data"
