#!/usr/bin/env bash
# Builds the game for the browser into build-web/: installs what is missing (emscripten, Node,
# the Debian source packages), builds the libraries once per machine (kept under
# ~/.cache/zeplara/web-<key>, the key made of the Debian source versions), then the game.
# Extra arguments go to the game's CMake configure.
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
cd "$(dirname "$0")/.."
root=$(pwd)
# Debian's emscripten runs its JavaScript tools with the machine's Node, which must find
# Debian's own Node modules (acorn); without them even CMake's compiler checks fail.
export NODE_PATH=/usr/share/nodejs

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2> /dev/null)" = "install ok installed" ]; }
missing=()
for pkg in emscripten nodejs dpkg-dev cmake make tcl python3 python3-fonttools fonts-dejavu-core nlohmann-json3-dev; do
  installed "$pkg" || missing+=("$pkg")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  updated=1
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# `apt-get source` needs deb-src entries for the release and its updates (a commented-out line,
# or a file apt ignores, gives none), and package lists fetched after they were added.
if ! grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
  /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
  echo "Adding Debian source entries"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $SUDO tee /etc/apt/sources.list.d/zeplara-sources.sources > /dev/null
  $SUDO apt-get update -q
  updated=1
fi
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)
# A lookup that fails (no source lists yet) finds nothing; the count below decides.
versions() {
  { apt-get source --print-uris -qq "${SOURCES[@]}" 2> /dev/null || true; } | awk '$2 ~ /\.dsc$/ {print $2}' | sort
}
found() { [ -n "$dscs" ] && [ "$(printf '%s\n' "$dscs" | wc -l)" -eq ${#SOURCES[@]} ]; }
dscs=$(versions)
if ! found && [ "$updated" -eq 0 ]; then
  echo "Updating the package lists: apt-get source does not find all of the sources"
  $SUDO apt-get update -q
  dscs=$(versions)
fi
if ! found; then
  apt-get source --print-uris -qq "${SOURCES[@]}" > /dev/null || true
  fail "apt-get source does not find all of: ${SOURCES[*]} (its message above)"
fi

# The key: the source versions, the recipe and the compiler.
key=$( (echo "$dscs"; cat scripts/web-libs.sh; emcc --version | sed -n 1p) | sha256sum | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zeplara/web-$key"
if [ ! -f "$cache/done" ]; then
  echo "Building the browser libraries into $cache (once per machine; minutes)"
  started=$(date +%s)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq "${SOURCES[@]}" > fetch.log 2>&1) ||
    { cat "$work/fetch.log"; fail "apt-get source could not fetch the library sources (log above)"; }
  rm -rf "$cache.partial"
  if ! ./scripts/web-libs.sh "$work" "$cache.partial" > "$work/libs.log" 2>&1; then
    tail -n 60 "$work/libs.log"
    fail "the libraries failed to build (log above)"
  fi
  rm -rf "$cache"
  mv "$cache.partial" "$cache"
  echo "$dscs" > "$cache/done"
  echo "Libraries built in $(($(date +%s) - started)) s"
fi

# The page carries its fonts: only the characters a player can see or type in a European
# language (Latin, punctuation, arrows, the replacement sign), a tenth of the whole fonts' size.
fonts="$root/build-web/fonts"
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
  if [ ! -s "$fonts/$face.ttf" ] || [ "/usr/share/fonts/truetype/dejavu/$face.ttf" -nt "$fonts/$face.ttf" ]; then
    /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$face.ttf" --unicodes="U+0020-024F,U+2000-206F,U+20AC,U+2190-21FF,U+2600-26FF,U+FFFD" \
      --output-file="$fonts/$face.ttf"
  fi
done

jobs=$(nproc 2> /dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
started=$(date +%s)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZEPLARA_WEB_PREFIX="$cache" \
  -DZEPLARA_FONT_REGULAR="$fonts/DejaVuSans.ttf" -DZEPLARA_FONT_BOLD="$fonts/DejaVuSans-Bold.ttf" \
  -DZEPLARA_TESTS=OFF -DZEPLARA_BENCH=OFF "$@" > build-web.configure.log 2>&1 ||
  { cat build-web.configure.log; fail "configuring build-web/ failed (log above)"; }
cmake --build build-web -j"$jobs" --target zeplara
cp web/index.html build-web/index.html
echo "Game built for the browser in $(($(date +%s) - started)) s"
ls -l build-web/zeplara.js build-web/zeplara.wasm build-web/zeplara.data | awk '{print "  " $5 " bytes  " $9}'
echo "Serve it with:  cd $root/build-web && python3 -m http.server --bind 127.0.0.1 8000"
echo "then open http://127.0.0.1:8000/"
