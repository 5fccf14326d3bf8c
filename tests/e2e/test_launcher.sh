#!/usr/bin/env bash
# The installed launcher in the homes players really have: HOME unset, empty, relative or
# starting with "-"; a read-only home already set up; a vexilor.dat of the player's own; a
# dangling or binary allegro.cfg, a named pipe or a folder in its place; many first starts at
# once. The installation is staged from
# the given build, and a stand-in records how the launcher started the game: the real program
# is played from the launcher in test_install.sh.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$E2E_WORK/root
DESTDIR=$root cmake --install "$build" >"$E2E_WORK/install.txt" ||
  e2e_fail "install failed: $(cat "$E2E_WORK/install.txt")"
launcher=$root$prefix/bin/vexilor
data=$root$prefix/share/vexilor
cat >"$root$prefix/libexec/vexilor/vexilor" <<'STUB'
#!/bin/sh
# Stands in for the game: where it was started, which configuration folder it was given, and
# what it finds there.
{
  echo "folder=$PWD"
  echo "allegro=$ALLEGRO"
  echo "datafile=$(readlink vexilor.dat || echo own)"
  echo "demo=$(readlink vexilor-demo.replay || echo own)"
  cmp -s "$ALLEGRO/allegro.cfg" "$LAUNCHER_DEFAULT_CONFIG" && echo "config=default"
} >"$LAUNCHER_RECORD"
STUB
export LAUNCHER_DEFAULT_CONFIG=$data/allegro.cfg

# The account's home, as the password database would give it; the real one is never touched.
account_home=$E2E_WORK/account-home
mkdir -p "$account_home"
cat >"$E2E_WORK/bin/getent" <<EOF
#!/bin/sh
[ "\$1" = passwd ] && echo "player:x:\$(id -u):\$(id -g)::$account_home:/bin/sh"
EOF
chmod +x "$E2E_WORK/bin/getent"

# launch NAME [ENV...]: runs the launcher from a folder of its own with only the given
# environment (and PATH); sets status, record and err.
launch() {
  local name=$1
  shift
  mkdir -p "$E2E_WORK/from-$name"
  record=$E2E_WORK/record-$name
  err=$E2E_WORK/err-$name
  rm -f "$record"
  set +e
  (cd "$E2E_WORK/from-$name" && env -i PATH="$E2E_WORK/bin:$PATH" LAUNCHER_RECORD="$record" \
    LAUNCHER_DEFAULT_CONFIG="$LAUNCHER_DEFAULT_CONFIG" "$@" timeout 60 "$launcher" 2>"$err")
  status=$?
  set -e
  [ -z "$(ls -A "$E2E_WORK/from-$name")" ] || e2e_fail "$name: wrote into the folder it was started from"
}

# expect_started NAME FOLDER [CONFIG_FOLDER]: the game was started in FOLDER and given
# CONFIG_FOLDER for Allegro; without one, FOLDER, which then holds allegro.cfg.
expect_started() {
  local name=$1 folder=$2
  [ "$status" -eq 0 ] || e2e_fail "$name: status $status: $(cat "$err")"
  [ -f "$record" ] || e2e_fail "$name: the game was not started: $(cat "$err")"
  grep -qxF "folder=$folder" "$record" || e2e_fail "$name: started in $(grep folder= "$record")"
  grep -qxF "allegro=${3:-$folder}" "$record" || e2e_fail "$name: given $(grep allegro= "$record")"
  [ -n "${3:-}" ] || [ -f "$folder/allegro.cfg" ] || e2e_fail "$name: no allegro.cfg in $folder"
}

# HOME unset, empty, relative or an option: the account's home.
account_folder=$account_home/.local/share/vexilor
for home in unset "" "-rf" "relative"; do
  rm -rf "$account_home/.local"
  if [ "$home" = unset ]; then launch "home-$home"; else launch "home-$home" HOME="$home"; fi
  expect_started "HOME '$home'" "$account_folder"
  grep -qxF "datafile=$data/vexilor.dat" "$record" || e2e_fail "HOME '$home': no link to the datafile"
  grep -qxF "demo=$data/vexilor-demo.replay" "$record" || e2e_fail "HOME '$home': no link to the demo"
  grep -qx "config=default" "$record" || e2e_fail "HOME '$home': not the installed configuration"
done

# The home as given, and XDG_DATA_HOME over it.
home=$E2E_WORK/home
launch plain HOME="$home"
expect_started "plain home" "$home/.local/share/vexilor"
launch xdg HOME="$home" XDG_DATA_HOME="$E2E_WORK/xdg"
expect_started "XDG_DATA_HOME" "$E2E_WORK/xdg/vexilor"

# A home that cannot be written, already set up by an earlier start. Permissions do not stop
# root, so a root run plays it as nobody.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod -R a+rX "$E2E_WORK"
fi
locked=$E2E_WORK/locked-home
launch locked-first HOME="$locked"
chmod -R a-w "$locked"
e2e_tree_listing "$locked" >"$E2E_WORK/locked-before.txt"
record=$E2E_WORK/record-locked
rm -f "$record"
touch "$record" && chmod a+w "$record"
set +e
(cd / && env -i PATH="$E2E_WORK/bin:$PATH" LAUNCHER_RECORD="$record" \
  LAUNCHER_DEFAULT_CONFIG="$LAUNCHER_DEFAULT_CONFIG" HOME="$locked" "${as_player[@]}" "$launcher" \
  2>"$E2E_WORK/err-locked")
status=$?
set -e
err=$E2E_WORK/err-locked
expect_started "read-only home" "$locked/.local/share/vexilor"
e2e_tree_listing "$locked" >"$E2E_WORK/locked-after.txt"
diff "$E2E_WORK/locked-before.txt" "$E2E_WORK/locked-after.txt" >&2 ||
  e2e_fail "read-only home: something changed there"
chmod -R u+w "$locked"

# A vexilor.dat of the player's own is kept, and said so.
folder=$home/.local/share/vexilor
rm "$folder/vexilor.dat"
echo "the player's own" >"$folder/vexilor.dat"
launch own HOME="$home"
expect_started "own datafile" "$folder"
grep -qx "datafile=own" "$record" || e2e_fail "own datafile: replaced"
[ "$(cat "$folder/vexilor.dat")" = "the player's own" ] || e2e_fail "own datafile: changed"
grep -qF "vexilor: $folder/vexilor.dat es tuyo" "$err" || e2e_fail "own datafile: not said: $(cat "$err")"
rm "$folder/vexilor.dat"
launch relinked HOME="$home"
grep -qxF "datafile=$data/vexilor.dat" "$record" || e2e_fail "the link does not come back"
[ ! -s "$err" ] || e2e_fail "a plain start said: $(cat "$err")"

# A dangling allegro.cfg link is left as it is, nothing is written where it points, and the
# installed configuration is read for this start.
mv "$folder/allegro.cfg" "$E2E_WORK/kept.cfg"
ln -s "$E2E_WORK/elsewhere/allegro.cfg" "$folder/allegro.cfg"
launch dangling HOME="$home"
expect_started "dangling allegro.cfg" "$folder" "$data"
[ "$(readlink "$folder/allegro.cfg")" = "$E2E_WORK/elsewhere/allegro.cfg" ] ||
  e2e_fail "dangling allegro.cfg: the link changed"
[ ! -e "$E2E_WORK/elsewhere" ] || e2e_fail "dangling allegro.cfg: written through"
grep -qF "$folder/allegro.cfg es un enlace que no lleva a ningun archivo" "$err" ||
  e2e_fail "dangling allegro.cfg: not said: $(cat "$err")"

# Binary garbage in allegro.cfg is kept for the player, and not given to Allegro.
rm "$folder/allegro.cfg"
head -c 4096 /dev/urandom >"$folder/allegro.cfg"
cp "$folder/allegro.cfg" "$E2E_WORK/garbage.cfg"
launch garbage HOME="$home"
expect_started "binary allegro.cfg" "$folder" "$data"
cmp -s "$folder/allegro.cfg" "$E2E_WORK/garbage.cfg" || e2e_fail "binary allegro.cfg: changed"
grep -qF "$folder/allegro.cfg no es un archivo de texto" "$err" ||
  e2e_fail "binary allegro.cfg: not said: $(cat "$err")"

# A named pipe or a folder as allegro.cfg is left as it is and never read: nothing waits on
# the pipe, and the installed configuration is read for this start.
for odd in pipe folder; do
  rm -r "$folder/allegro.cfg"
  if [ "$odd" = pipe ]; then mkfifo "$folder/allegro.cfg"; else mkdir "$folder/allegro.cfg"; fi
  launch "odd-$odd" HOME="$home"
  expect_started "allegro.cfg a $odd" "$folder" "$data"
  { [ -p "$folder/allegro.cfg" ] || [ -d "$folder/allegro.cfg" ]; } ||
    e2e_fail "allegro.cfg a $odd: changed"
  [ "$(cat "$err")" = "vexilor: $folder/allegro.cfg no es un archivo normal (es una carpeta, una \
tuberia o un dispositivo); esta vez se usa la configuracion instalada" ] ||
    e2e_fail "allegro.cfg a $odd: not said in one line: $(cat "$err")"
done
rm -r "$folder/allegro.cfg"
mv "$E2E_WORK/kept.cfg" "$folder/allegro.cfg"

# First starts at once, in fresh homes: every one starts the game, each home ends with the
# link and one copy of the configuration, and no private file is left behind.
starts=8
for round in $(seq 150); do
  pair=$E2E_WORK/pair-$round
  for k in $(seq $starts); do
    mkdir -p "$pair/from-$k"
    (cd "$pair/from-$k" && env -i PATH="$E2E_WORK/bin:$PATH" LAUNCHER_RECORD="$pair/record-$k" \
      LAUNCHER_DEFAULT_CONFIG="$LAUNCHER_DEFAULT_CONFIG" HOME="$pair/home" "$launcher" \
      2>"$pair/err-$k"; echo $? >"$pair/status-$k") &
  done
  wait
  for k in $(seq $starts); do
    [ "$(cat "$pair/status-$k")" -eq 0 ] && [ -f "$pair/record-$k" ] ||
      e2e_fail "first starts at once, round $round: start $k failed: $(cat "$pair/err-$k")"
  done
  [ "$(ls -A "$pair/home/.local/share/vexilor")" = "$(printf 'allegro.cfg\nvexilor-demo.replay\nvexilor.dat')" ] ||
    e2e_fail "first starts at once, round $round: $(ls -A "$pair/home/.local/share/vexilor")"
  cmp -s "$pair/home/.local/share/vexilor/allegro.cfg" "$data/allegro.cfg" ||
    e2e_fail "first starts at once, round $round: the configuration is not the installed one"
done
echo "launcher: ok"
