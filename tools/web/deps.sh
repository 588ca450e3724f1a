#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, Box2D, SQLite) for WebAssembly from Debian's
# source packages, into build/web-deps/prefix. Emscripten's own ports download at build time, which this machine
# cannot do. Each library is built once per source version; a rebuild with nothing new takes a second.
#   tools/web/deps.sh           install the host tools if missing, then build what is not built yet
#   tools/web/deps.sh --tools   only the host tools and the deb-src entries (CI does this before building)
# Runs one at a time: a second call waits for the first and then finds the libraries built.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
DEPS=$ROOT/build/web-deps
SRC=$DEPS/src
PREFIX=$DEPS/prefix
JOBS=${RS_JOBS:-$(nproc)}
mkdir -p "$SRC" "$PREFIX"
exec 9>"$DEPS/.lock"
flock 9

# Host tools: emscripten, apt-get source (dpkg-dev), and tclsh for generating the SQLite amalgamation.
need=()
for p in emscripten dpkg-dev tcl cmake nlohmann-json3-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then echo "Missing packages. Run:"; echo "  sudo apt-get install -y ${need[*]}"; exit 1; fi
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${need[@]}" >/dev/null || { apt-get update -q >/dev/null && apt-get install -y -q "${need[@]}" >/dev/null; }
fi

# Source packages need deb-src entries; add them next to the binary ones if none exist.
enable_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  if [ "$(id -u)" != 0 ]; then echo "apt has no deb-src entries; as root this script adds them"; exit 1; fi
  local out=/etc/apt/sources.list.d/deb-src.sources
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] && sed -e 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done >"$out"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/deb-src.list
  fi
  apt-get update -q >/dev/null
}

if [ "${1:-}" = --tools ]; then
  enable_deb_src
  exit 0
fi

# fetch PKG: unpacks Debian's source of PKG under $SRC once and prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(ls -d "$SRC/$pkg"-[0-9]*/ 2>/dev/null | head -n 1 || true)
  if [ -z "$dir" ]; then
    enable_deb_src
    (cd "$SRC" && apt-get source -q "$pkg" >"$SRC/$pkg.log" 2>&1) || { cat "$SRC/$pkg.log"; exit 1; }
    dir=$(ls -d "$SRC/$pkg"-[0-9]*/ | head -n 1)
  fi
  echo "${dir%/}"
}

# A build's key: the source folder's name (it carries the Debian version), the options with this folder's own path
# taken out, and the compiler's versions (emscripten's and its clang's). Nothing in it is absolute, so a
# build/web-deps copied to another worktree or clone is reused, while a new source, option or compiler rebuilds.
COMPILER=$(emcc -v 2>&1 | sed -n '1,2p' | paste -sd ' ')
key() { local text="$*"; echo "${text//"$DEPS/"/} | $COMPILER"; }
# done_already NAME KEY: true when NAME was built before with the same KEY.
done_already() { [ -f "$DEPS/$1.stamp" ] && [ "$(cat "$DEPS/$1.stamp")" = "$2" ]; }

cmake_lib() {
  local name=$1 dir=$2 stamp; shift 2
  stamp=$(key "$(basename "$dir")" "$@")
  done_already "$name" "$stamp" && return
  echo "web deps: building $name from $(basename "$dir")"
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$dir" -B "$DEPS/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/$name.configure.log" 2>&1 \
    || { tail -n 40 "$DEPS/$name.configure.log"; exit 1; }
  cmake --build "$DEPS/build/$name" -j"$JOBS" >"$DEPS/$name.build.log" 2>&1 \
    || { tail -n 40 "$DEPS/$name.build.log"; exit 1; }
  cmake --install "$DEPS/build/$name" >>"$DEPS/$name.build.log" 2>&1
  echo "$stamp" >"$DEPS/$name.stamp"
}

# SDL2: only what the game uses (video with the WebGL renderer, events, timer, audio).
SDL_DIR=$(fetch libsdl2)
# One change: setting a texture as the render target asks WebGL whether the framebuffer is complete, a call that
# waits for the GPU to finish all queued work, once a frame. The game's one target texture always is complete.
GLES2=$SDL_DIR/src/render/opengles2/SDL_render_gles2.c
if ! grep -q "rs-web:" "$GLES2"; then
  sed -i 's|^\( *\)status = data->glCheckFramebufferStatus(GL_FRAMEBUFFER);|#ifdef __EMSCRIPTEN__\
\1status = GL_FRAMEBUFFER_COMPLETE; /* rs-web: no GPU round trip per frame */\
#else\
&\
#endif|' "$GLES2"
  grep -q "rs-web:" "$GLES2" || { echo "web deps: the SDL renderer source changed; update the patch in $0"; exit 1; }
fi
cmake_lib sdl2 "$SDL_DIR" -DRS_PATCH=no-fbo-check -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_CPUINFO=ON -DSDL_FILESYSTEM=ON -DSDL_LOADSO=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON

# SDL2_image: PNG alone, decoded by its built-in stb loader, so neither libpng nor zlib is needed.
IMG_DIR=$(fetch libsdl2-image)
cmake_lib sdl2_image "$IMG_DIR" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# Box2D: the library alone.
B2_DIR=$(fetch box2d)
cmake_lib box2d "$B2_DIR" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: the amalgamation, generated from Debian's source tree by its own makefile (needs tclsh), compiled alone.
SQL_DIR=$(fetch sqlite3)
# No threads and no extension loading in the browser. No WAL: its shared-memory index needs a real mmap; the
# store then keeps the rollback journal with synchronous=FULL, which the page's file system makes cheap.
SQL_FLAGS="-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_WAL
  -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0"
# shellcheck disable=SC2086
SQL_STAMP=$(key "$(basename "$SQL_DIR")" $SQL_FLAGS)
if ! done_already sqlite "$SQL_STAMP"; then
  echo "web deps: building sqlite from $(basename "$SQL_DIR")"
  # The generated amalgamation is kept with the name of the source it came from, and made anew for another one.
  AM=$DEPS/build/sqlite-amalgamation
  if [ ! -f "$AM/sqlite3.c" ] || [ "$(cat "$AM/source" 2>/dev/null)" != "$(basename "$SQL_DIR")" ]; then
    rm -rf "$AM" && mkdir -p "$AM"
    (cd "$AM" && "$SQL_DIR/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) \
      || { tail -n 40 "$AM"/*.log; exit 1; }
    basename "$SQL_DIR" >"$AM/source"
  fi
  # shellcheck disable=SC2086
  emcc $SQL_FLAGS -c "$AM/sqlite3.c" -o "$AM/sqlite3.o"
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$AM/sqlite3.o"
  cp "$AM/sqlite3.h" "$PREFIX/include/"
  echo "$SQL_STAMP" >"$DEPS/sqlite.stamp"
fi

# nlohmann-json is header-only: Debian's headers and CMake package, copied so the build sees no other host header.
if [ ! -f "$PREFIX/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
fi
echo "web deps: ready in $PREFIX"
