#!/usr/bin/env bash
# Builds the C libraries the game links for WebAssembly, from Debian's own sources, into a sysroot.
# Run by install-web-toolchain inside the toolchain's root:
#   build-web-libs.sh WORK SYSROOT FETCHED SOURCE=VERSION...   (FETCHED holds the downloaded sources)
# Static libraries only, no threads (the game's workers fall back to the calling thread), only the
# formats the page uses (PNG and SVG pictures, TrueType fonts; the game mixes its own sounds and refuses
# JPEG downloads there). setjmp/longjmp (libpng's and FreeType's error paths) on WebAssembly's own
# exception handling, as the game is built. WebAssembly's SIMD and bulk memory, as the game has them: the
# compiler vectorises the pixel loops (SVG rasterising, SDL's blits) and a memset or memcpy is one
# instruction instead of a loop.
set -euo pipefail
work="$1"
sysroot="$2"
fetched="$3"
shift 3
jobs="${GLIMMER_WEB_JOBS:-8}"
cflags="-O2 -msimd128 -mbulk-memory -sSUPPORT_LONGJMP=wasm"
mkdir -p "$sysroot"/{lib/pkgconfig,include}
cd "$work"

for sv in "$@"; do
  dpkg-source --no-check -x "$fetched/${sv%%=*}_${sv#*=}.dsc" >/dev/null
done

src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

# emscripten's CMake toolchain looks for packages under its own sysroot only; ours is searched too.
cmake_build() {
  local dir="$1"
  shift
  emcmake cmake -S "$dir" -B "$dir/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH="$sysroot" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags -fwasm-exceptions" "$@"
  cmake --build "$dir/_web" -j "$jobs"
  cmake --install "$dir/_web"
}

echo "== zlib"
d="$(src zlib)"
(cd "$d" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$sysroot" && emmake make -j "$jobs" install)

echo "== libpng"
cmake_build "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF -DZLIB_ROOT="$sysroot" -DZLIB_LIBRARY="$sysroot/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$sysroot/include"

echo "== freetype"
cmake_build "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON

echo "== SDL2"
# The page's frame in the byte order the game's own blends and SDL's plain blits work in (ARGB8888, as
# on the desktop) instead of the canvas's: the game hands the canvas its frames itself, in the canvas's
# order (platform/render/WindowDisplay.web.cpp).
d="$(src libsdl2)"
framebuffer="$d/src/video/emscripten/SDL_emscriptenframebuffer.c"
sed -i 's/surface_format = SDL_PIXELFORMAT_BGR888;/surface_format = SDL_PIXELFORMAT_ARGB8888;/' "$framebuffer"
grep -q 'surface_format = SDL_PIXELFORMAT_ARGB8888;' "$framebuffer"
cmake_build "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

echo "== SDL2_image"
cmake_build "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2_DIR="$sysroot/lib/cmake/SDL2" -DPNG_PNG_INCLUDE_DIR="$sysroot/include" \
  -DPNG_LIBRARY="$sysroot/lib/libpng16.a" -DZLIB_LIBRARY="$sysroot/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$sysroot/include"

echo "== SDL2_ttf"
cmake_build "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$sysroot/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$sysroot/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$sysroot/include/freetype2"

echo "== Box2D"
cmake_build "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
  -DBOX2D_SAMPLES=OFF -DBOX2D_UNIT_TESTS=OFF

echo "== SQLite"
# The source tree makes its single-file form with host tools (lemon, tclsh) first.
d="$(src sqlite3)"
mkdir -p "$d/_host"
(cd "$d/_host" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
emcc $cflags -c "$d/_host/sqlite3.c" -o "$d/_host/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
emar rcs "$sysroot/lib/libsqlite3.a" "$d/_host/sqlite3.o"
cp "$d/_host/sqlite3.h" "$d/_host/sqlite3ext.h" "$sysroot/include/"
version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$d/_host/sqlite3.h")"
cat >"$sysroot/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$sysroot
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC

echo "== nlohmann-json (headers)"
cp -r /usr/include/nlohmann "$sysroot/include/"

echo "== done"
ls -la "$sysroot/lib"
