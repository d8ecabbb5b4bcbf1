#!/usr/bin/env bash
# Builds the game for the browser into build-web/: installs what is missing (emscripten, Node,
# the Debian source packages), builds the libraries once per machine (kept under
# ~/.cache/zeplara/web-<key>, the key made of the Debian source versions), then the game.
# Extra arguments go to the game's CMake configure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# Debian's emscripten runs its JavaScript tools with the machine's Node, which must find
# Debian's own Node modules (acorn); without them even CMake's compiler checks fail.
export NODE_PATH=/usr/share/nodejs

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q "install ok installed"; }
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

# `apt-get source` needs deb-src entries for the release and its updates.
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian source entries"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $SUDO tee /etc/apt/sources.list.d/zeplara-sources.sources > /dev/null
  updated=0
fi
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)
versions() { apt-get source --print-uris -qq "${SOURCES[@]}" 2> /dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | sort; }
dscs=$(versions)
if [ "$(echo "$dscs" | grep -c dsc)" -ne ${#SOURCES[@]} ] && [ "$updated" -eq 0 ]; then
  $SUDO apt-get update -q
  dscs=$(versions)
fi
if [ "$(echo "$dscs" | grep -c dsc)" -ne ${#SOURCES[@]} ]; then
  echo "build-web: apt-get source does not find all of: ${SOURCES[*]}" >&2
  exit 1
fi

# The key: the source versions, the recipe and the compiler.
key=$( (echo "$dscs"; cat scripts/web-libs.sh; emcc --version | head -n 1) | sha256sum | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zeplara/web-$key"
if [ ! -f "$cache/done" ]; then
  echo "Building the browser libraries into $cache (once per machine; minutes)"
  started=$(date +%s)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq "${SOURCES[@]}" > fetch.log 2>&1) || { cat "$work/fetch.log"; exit 1; }
  rm -rf "$cache.partial"
  if ! ./scripts/web-libs.sh "$work" "$cache.partial" > "$work/libs.log" 2>&1; then
    tail -n 60 "$work/libs.log"
    echo "build-web: the libraries failed to build (log above)" >&2
    exit 1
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
  { cat build-web.configure.log; exit 1; }
cmake --build build-web -j"$jobs" --target zeplara
cp web/index.html build-web/index.html
echo "Game built for the browser in $(($(date +%s) - started)) s"
ls -l build-web/zeplara.js build-web/zeplara.wasm build-web/zeplara.data | awk '{print "  " $5 " bytes  " $9}'
echo "Serve it with:  cd $root/build-web && python3 -m http.server --bind 127.0.0.1 8000"
echo "then open http://127.0.0.1:8000/"
