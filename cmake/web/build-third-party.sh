#!/usr/bin/env bash
# Builds the third-party libraries of the web build for WebAssembly from Debian's source packages
# (unpacked by fetch-sources.sh into SRC/<package>/src) and installs them into PREFIX. Each library is
# built once: its stamp in PREFIX says it is there, so a second run does nothing.
set -euo pipefail
src=$(cd "$1" && pwd); prefix=$2; jobs=${JOBS:-2}
mkdir -p "$prefix"/{lib,include}
prefix=$(cd "$prefix" && pwd)
work="$prefix/.work"
log() { printf '[web] %s\n' "$*" >&2; }
need() { [ -d "$src/$1/src" ] || { echo "missing Debian source of $1 in $src/$1/src" >&2; exit 1; }; }

if [ ! -f "$prefix/.sqlite3" ]; then
  need sqlite3
  log "building SQLite for wasm"
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3"
  # The one-file amalgamation is generated from the source tree by its own tools (tclsh among them).
  (cd "$work/sqlite3" && "$src/sqlite3/src/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
  # No threads, extensions or WAL in the browser: one page, one connection, and no shared memory.
  emcc -O2 -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"
  touch "$prefix/.sqlite3"
fi

if [ ! -f "$prefix/.bullet" ]; then
  need bullet
  log "building Bullet for wasm"
  rm -rf "$work/bullet"
  emcmake cmake -S "$src/bullet/src" -B "$work/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >"$prefix/bullet-configure.log" 2>&1
  cmake --build "$work/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$work/bullet" -name "lib$lib.a" | head -n 1)" "$prefix/lib/"
  done
  mkdir -p "$prefix/include/bullet"
  (cd "$src/bullet/src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  touch "$prefix/.bullet"
fi
rm -rf "$work"
