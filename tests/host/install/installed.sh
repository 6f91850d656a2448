#!/usr/bin/env bash
# Installs the built tree, moves the installed copy elsewhere and works it from there with a bare environment:
# nothing it loads may come from the build folder or from where it was first installed.
# usage: installed.sh BUILD_FOLDER
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
window=
screen=
finish() {
  if [[ -n $window ]]; then kill "$window" 2>/dev/null || true; fi
  if [[ -n $screen ]]; then kill "$screen" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved
home=$work/home
mkdir -m 700 "$work/runtime"
# A program started in the background with these keeps the id that $! gives.
bare=(env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8)

# The program and its libraries find each other relative to themselves.
programs=("$prefix/bin/pelmora" "$prefix"/lib/pelmora/*.so)
[[ -x $prefix/bin/pelmora && -f $prefix/lib/pelmora/Pelmora.so ]] || fail "the program or its module is not installed"
for file in "${programs[@]}"; do
  while read -r path; do
    [[ $path == "\$ORIGIN"* ]] || fail "$file searches $path for libraries"
  done < <(readelf -d "$file" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p' | tr ':' '\n')
  linked=$("${bare[@]}" ldd "$file")
  if missing=$(grep "not found" <<<"$linked"); then fail "$file lacks libraries: $missing"; fi
  if foreign=$(grep -F -e "$build" -e "$work/first" <<<"$linked"); then fail "$file links outside its prefix: $foreign"; fi
done

# A command: the database gets the print formats that the program carries.
made=$("${bare[@]}" "$prefix/bin/pelmora" --home "$home" init --sample 2>&1) || fail "init: $made"
[[ $made == "已建立数据库 $home/pelmora.db" ]] || fail "init said: $made"
formats=$(sqlite3 "$home/pelmora.db" "SELECT COUNT(*) FROM PRINTS WHERE length(Data) > 0")
((formats > 0)) || fail "the new database holds no print formats"

# The window, on a screen of its own: it signs the only user in, loads the module from the prefix and shows itself.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
screen=$!
for ((tries = 0; tries < 100; ++tries)); do
  if [[ -s $work/display ]]; then break; fi
  sleep 0.1
done
display=:$(cat "$work/display")
[[ $display != : ]] || fail "Xvfb did not start"
"${bare[@]}" DISPLAY="$display" "$prefix/bin/pelmora" --home "$home" >"$work/window.log" 2>&1 &
window=$!
for ((tries = 0; tries < 300; ++tries)); do
  if ! kill -0 "$window" 2>/dev/null; then fail "the window ended at once: $(cat "$work/window.log")"; fi
  if DISPLAY=$display xdotool search --onlyvisible --name '^Pelmora ' >/dev/null; then break; fi
  sleep 0.1
done
DISPLAY=$display xdotool search --onlyvisible --name '^Pelmora ' >/dev/null || fail "no window within 30 s"
grep -qF "$prefix/lib/pelmora/Pelmora.so" "/proc/$window/maps" || fail "the module was not loaded from the prefix"
if foreign=$(grep -F -e "$build" -e "$work/first" "/proc/$window/maps"); then
  fail "the window maps files from outside its prefix: $foreign"
fi
kill "$window"
wait "$window" || true
window=
if grep -q "无法加载模块" "$work/window.log"; then fail "$(cat "$work/window.log")"; fi

# The start laid the format files that the program carries into the home's cfg folder.
laid=("$home"/cfg/*.frf)
[[ -s ${laid[0]} ]] || fail "the start laid no format files into cfg: $(ls -A "$home/cfg")"

# The menu entry starts the installed program by name.
entry=$prefix/share/applications/pelmora.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
for key in "Exec=pelmora" "Type=Application" "Name=Pelmora" "GenericName\[zh_CN\]=.+" "Icon=.+" "Categories=.+"; do
  grep -qE "^$key\$" "$entry" || fail "the desktop entry lacks $key"
done

echo "The installed program runs from a moved prefix."
