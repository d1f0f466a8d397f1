#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages with emscripten, once per
# source version, into a cache outside the work tree:
#   $CACHE/apt      a private apt configuration with deb-src entries that mirror the system's
#                   Debian sources (the system's own apt configuration is left alone)
#   $CACHE/src      unpacked source packages
#   $CACHE/prefix   include/ and lib/ for the game's CMake build; stamps/NAME-VERSION per library
# Header-only libraries (glm, nlohmann-json, CLI11, fmt, stb) come from the installed Debian
# packages: their headers are linked into prefix/include, never the rest of /usr/include.
set -euo pipefail

CACHE="${TESSERA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessera-web}"
PREFIX="$CACHE/prefix"
JOBS="${TESSERA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's optimiser needs acorn from there
mkdir -p "$CACHE/src" "$PREFIX/include" "$PREFIX/lib" "$PREFIX/stamps" "$CACHE/logs"

say() { echo "web-deps: $*" >&2; }

# --- apt with deb-src entries of its own -----------------------------------------------------------
APT_DIR="$CACHE/apt"
APT_OPTS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=$APT_DIR/parts"
          -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache" -o "APT::Get::List-Cleanup=0" -o "APT::Sandbox::User=root")

# One deb-src line per Debian URI and suite of the system's own sources (deb822 or one-line form).
write_sources() {
  mkdir -p "$APT_DIR/parts" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local out="$APT_DIR/sources.list.new"
  : >"$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v out="$out" '
      function flush() {
        if (types ~ /deb/ && uris ~ /debian/ && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print "deb-src [signed-by=" signed "] " u[i] " " s[j] " " comps >> out
        }
        types = uris = suites = comps = signed = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]].*debian' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$out" || true
  done
  sed -i 's/\[signed-by=\] //' "$out"
  [ -s "$out" ] || { say "no Debian apt source found in /etc/apt to mirror as deb-src"; exit 1; }
  mv "$out" "$APT_DIR/sources.list"
}

# Refreshes the source lists at most once a day; an old list still serves when offline.
apt_update() {
  write_sources
  local stamp="$APT_DIR/updated"
  if [ -f "$stamp" ] && [ -n "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then return 0; fi
  say "updating the deb-src lists in $APT_DIR"
  if apt-get "${APT_OPTS[@]}" update -qq; then
    touch "$stamp"
  elif ! ls "$APT_DIR"/lists/*Sources* >/dev/null 2>&1; then
    say "apt-get update of the deb-src lists failed and none is cached"; exit 1
  fi
}

# Newest version of a source package the lists know.
src_version() {
  apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Unpacks source package $1 (version $2) under $CACHE/src; prints the folder. Falls back to older
# versions the mirror still serves (a security update's source is not always there).
fetch() {
  local pkg="$1" ver="$2" dir="$CACHE/src/$1-${2#*:}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    say "fetching the source of $pkg $ver"
    (cd "$dir" && apt-get "${APT_OPTS[@]}" source -qq "$pkg=$ver" >"$CACHE/logs/fetch-$pkg.log" 2>&1) || {
      cat "$CACHE/logs/fetch-$pkg.log" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Runs "build_NAME SRC" once per source version and recipe: the stamp names the version built and
# a hash of the build function, so a changed recipe builds again.
build_once() {
  local name="$1" pkg="$2" ver recipe
  recipe="$(declare -f "build_$name" | sha1sum | cut -c1-10)"
  ver="$(src_version "$pkg")"
  if [ -z "$ver" ]; then
    local have; have="$(ls "$PREFIX/stamps" | grep -E "^$name-.*-$recipe\$" | tail -1 || true)"
    [ -n "$have" ] && { say "$have (no source list answer; keeping the build)"; return 0; }
    say "no source package $pkg known to apt"; exit 1
  fi
  # Versions served by the mirror, newest first: the first that downloads is built.
  local v src=""
  for v in $(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -rV | uniq); do
    if [ -f "$PREFIX/stamps/$name-${v#*:}-$recipe" ]; then return 0; fi
    [ -f "$CACHE/src/$pkg-${v#*:}.unserved" ] && continue
    if src="$(fetch "$pkg" "$v")"; then ver="$v"; break; fi
    say "the source of $pkg $v is not served; trying an older version"
    rm -rf "$CACHE/src/$pkg-${v#*:}"; touch "$CACHE/src/$pkg-${v#*:}.unserved"; src=""
  done
  [ -n "$src" ] || { say "no version of $pkg could be fetched"; exit 1; }
  say "building $name $ver (log: $CACHE/logs/$name.log)"
  local t0=$SECONDS
  if ! ("build_$name" "$src" >"$CACHE/logs/$name.log" 2>&1); then
    tail -40 "$CACHE/logs/$name.log" >&2
    say "building $name failed"; exit 1
  fi
  rm -f "$PREFIX/stamps/$name-"*
  touch "$PREFIX/stamps/$name-${ver#*:}-$recipe"
  say "built $name $ver in $((SECONDS - t0)) s"
}

CFLAGS_WEB=(-O2 -ffp-contract=off)

build_zlib() {
  local b="$1/web-build"; rm -rf "$b"; mkdir -p "$b"
  # Its CMake file needs a Windows resource the tarball lacks: compile the library's files directly.
  local f objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc "${CFLAGS_WEB[@]}" -DHAVE_UNISTD_H -c "$1/$f.c" -o "$b/$f.o"; objs+=("$b/$f.o")
  done
  emar rcs "$PREFIX/lib/libz.a" "${objs[@]}"
  cp "$1/zlib.h" "$1/zconf.h" "$PREFIX/include/"
}

build_spng() {
  emcc "${CFLAGS_WEB[@]}" -DSPNG_STATIC -I"$PREFIX/include" -c "$1/spng/spng.c" -o "$1/spng.o"
  emar rcs "$PREFIX/lib/libspng.a" "$1/spng.o"
  cp "$1/spng/spng.h" "$PREFIX/include/"
}

build_pugixml() {
  em++ "${CFLAGS_WEB[@]}" -fwasm-exceptions -c "$1/src/pugixml.cpp" -o "$1/pugixml.o"
  emar rcs "$PREFIX/lib/libpugixml.a" "$1/pugixml.o"
  cp "$1/src/pugixml.hpp" "$1/src/pugiconfig.hpp" "$PREFIX/include/"
}

# Debian's source has no amalgamation: the host makes sqlite3.c (needs tclsh), emcc compiles it.
# Exclusive locking by default: a WAL database then keeps its index in the heap and never asks for
# shared memory, which the browser's file system lacks (one tab, one connection per file); files
# from the desktop build, which are in WAL mode, open as they are. Every commit is checkpointed and
# the WAL kept under 64 KiB, since the page saves whole changed files to IndexedDB. No threads, no
# extensions.
build_sqlite() {
  local b="$1/web-build"; rm -rf "$b"; mkdir -p "$b"
  (cd "$b" && ../configure --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c sqlite3.h >/dev/null)
  emcc "${CFLAGS_WEB[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=1 \
       -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=65536 -DSQLITE_OMIT_LOAD_EXTENSION \
       -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$PREFIX/include/"
}

build_bullet() {
  local b="$1/web-build"; rm -rf "$b"
  emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_C_FLAGS="${CFLAGS_WEB[*]}" -DCMAKE_CXX_FLAGS="${CFLAGS_WEB[*]}" \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON
  cmake --build "$b" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics
  cp "$b"/src/LinearMath/libLinearMath.a "$b"/src/BulletCollision/libBulletCollision.a \
     "$b"/src/BulletDynamics/libBulletDynamics.a "$PREFIX/lib/"
  mkdir -p "$PREFIX/include/bullet"
  (cd "$1/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

build_sdl2() {
  local b="$1/web-build"; rm -rf "$b"
  emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DCMAKE_C_FLAGS="-O2"
  cmake --build "$b" -j "$JOBS"
  cmake --install "$b"
}

# WAV only: the game's sounds are WAV files; every other decoder is left out.
build_sdl2mixer() {
  local b="$1/web-build"; rm -rf "$b"
  emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DCMAKE_C_FLAGS="-O2"
  cmake --build "$b" -j "$JOBS"
  cmake --install "$b"
}

# Debian's source has no generated configure (autotools would be needed): every file of the library
# is compiled directly, as plain C (no assembly, no threads: the portable implementations; random
# bytes from the browser's crypto).
build_sodium() {
  local s="$1/src/libsodium" b="$1/web-build"; rm -rf "$b"; mkdir -p "$b"
  local ver major minor
  ver="$(sed -n 's/^AC_INIT(\[libsodium\],\[\([0-9.]*\)\].*/\1/p' "$1/configure.ac")"
  major="$(sed -n 's/^SODIUM_LIBRARY_VERSION_MAJOR=\([0-9]*\).*/\1/p' "$1/configure.ac")"
  minor="$(sed -n 's/^SODIUM_LIBRARY_VERSION_MINOR=\([0-9]*\).*/\1/p' "$1/configure.ac")"
  sed -e "s/@VERSION@/$ver/" -e "s/@SODIUM_LIBRARY_VERSION_MAJOR@/$major/" \
      -e "s/@SODIUM_LIBRARY_VERSION_MINOR@/$minor/" -e "s/@SODIUM_LIBRARY_MINIMAL_DEF@//" \
      "$s/include/sodium/version.h.in" >"$s/include/sodium/version.h"
  local f o objs=()
  while IFS= read -r f; do
    o="$b/$(echo "${f#$s/}" | tr / _).o"
    emcc -O2 -DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 -I"$s/include" -I"$s/include/sodium" \
         -c "$f" -o "$o" &
    objs+=("$o")
    [ "$(jobs -r | wc -l)" -ge "$JOBS" ] && wait -n
  done < <(find "$s" -name '*.c' | sort)
  wait
  emar rcs "$PREFIX/lib/libsodium.a" "${objs[@]}"
  mkdir -p "$PREFIX/include/sodium"
  cp "$s/include/sodium.h" "$PREFIX/include/"
  cp "$s"/include/sodium/*.h "$PREFIX/include/sodium/"
}

link_headers() {
  local inc="$PREFIX/include" d
  for d in glm nlohmann CLI fmt stb; do
    [ -e "/usr/include/$d" ] || { say "/usr/include/$d is missing (run ./dev setup)"; exit 1; }
    ln -sfn "/usr/include/$d" "$inc/$d"
  done
}

command -v emcc >/dev/null || { say "emcc is missing (apt-get install emscripten)"; exit 1; }
apt_update
link_headers
build_once zlib zlib
build_once spng libspng
build_once pugixml pugixml
build_once sqlite sqlite3
build_once bullet bullet
build_once sdl2 libsdl2
build_once sdl2mixer libsdl2-mixer
build_once sodium libsodium
echo "$PREFIX"
