#!/usr/bin/env bash
# Builds the static libraries of the browser game with emscripten from Debian's own sources:
# SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, freetype, Box2D and SQLite.
# Usage: web-libs.sh SOURCE_DIR PREFIX   (SOURCE_DIR holds the unpacked `apt-get source` trees)
# Called by build-web.sh, which caches PREFIX per machine; this file's text is part of the key.
set -euo pipefail
source "$(dirname "$0")/on-error.sh"
src=$1
prefix=$2
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
mkdir -p "$prefix"
tree() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# Emscripten's toolchain looks only under its sysroot; our prefix is searched too.
cmake_lib() {
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2 -fexceptions" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" "$@"
  cmake --build "$dir/build-web" -j"$jobs"
  cmake --install "$dir/build-web"
}

echo "== SDL2"
cmake_lib "$(tree libsdl2)" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF

echo "== freetype"
cmake_lib "$(tree freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

echo "== SDL2_image"
# Its CMake asks for libpng even when stb decodes the PNGs: an empty target answers it.
cat > "$prefix/empty-png.cmake" << 'EOF'
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
set(PNG_FOUND TRUE)
EOF
cmake_lib "$(tree libsdl2-image)" -DCMAKE_PROJECT_INCLUDE="$prefix/empty-png.cmake" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF

echo "== SDL2_ttf"
cmake_lib "$(tree libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

echo "== SDL2_mixer"
# The game's sounds are WAV made at run time; music may come as Ogg Vorbis.
cmake_lib "$(tree libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_CMD=OFF

echo "== Box2D"
cmake_lib "$(tree box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

echo "== SQLite"
# The amalgamation is made with the host's tools, then compiled alone: one thread, no extensions,
# and each file kept by one connection, so its journal needs no shared memory (the browser has none).
sqlite=$(tree sqlite3)
mkdir -p "$sqlite/build-host"
(cd "$sqlite/build-host" && ../configure > configure.log 2>&1 && make sqlite3.c > amalgamation.log 2>&1)
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DEFAULT_LOCKING_MODE=1 \
  -c "$sqlite/build-host/sqlite3.c" -o "$sqlite/build-host/sqlite3.o"
mkdir -p "$prefix/include" "$prefix/lib"
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/build-host/sqlite3.o"
cp "$sqlite/build-host/sqlite3.h" "$sqlite/build-host/sqlite3ext.h" "$prefix/include/" 2> /dev/null ||
  cp "$sqlite/build-host/sqlite3.h" "$prefix/include/"
echo "== libraries built into $prefix"
