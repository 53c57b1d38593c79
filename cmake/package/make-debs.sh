#!/usr/bin/env bash
# Makes the Debian packages from a built tree (the package preset: optimised, installed under /usr):
#   pourball      the game and levelcheck, the content, the desktop entry, icons and AppStream metadata
#   meshx-tools   the meshx tool
#   libmeshx-dev  meshx's headers, static libraries and CMake package, with the io component
# Depends are read off the files, not written by hand: dpkg-shlibdeps for the programs, and the
# packages that own what a package reads at run time (the UI font) or what its CMake package asks for.
# Each package is checked with lintian; an error fails the build.
#   make-debs.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2" && out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
released=$(cache POURBALL_RELEASE_DATE)
font=$(cache POURBALL_FONT_FILE)
arch=$(dpkg --print-architecture)
maintainer="pourball developers <developers@pourball.org>"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log() { printf '[package] %s\n' "$*" >&2; }

# The package that holds FILE on this machine.
owner_of() { dpkg -S "$1" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1; }

# The Depends of the given programs, from the shared libraries they load.
shlib_depends() {
  local dir=$work/shlibdeps
  mkdir -p "$dir/debian" && : >"$dir/debian/control"
  (cd "$dir" && dpkg-shlibdeps -O "$@" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
}

# The -dev packages that hold the CMake packages meshx's own asks for (find_dependency), as this build found them.
cmake_depends() {
  local config=$1 deps=()
  for name in $(sed -n 's/^ *find_dependency(\([A-Za-z0-9_]*\).*/\1/p' "$config"); do
    local dir
    dir=$(cache "${name}_DIR")
    [ -n "$dir" ] || continue  # Threads and the like: part of the toolchain, no package
    local pkg
    pkg=$(owner_of "$dir")
    [ -n "$pkg" ] || { echo "no Debian package holds $dir (CMake package $name)" >&2; exit 1; }
    deps+=("$pkg")
  done
  local IFS=,
  echo "${deps[*]}" | sed 's/,/, /g'
}

# stage PACKAGE COMPONENT...: the installed files of the components under $work/PACKAGE.
stage() {
  local pkg=$1 root=$work/$1; shift
  for component in "$@"; do
    DESTDIR=$root cmake --install "$build" --component "$component" >/dev/null
  done
  # Programs and archives without their debugging sections; owners and modes as Debian wants them.
  find "$root" -type d -exec chmod 755 {} +
  find "$root" -type f -exec chmod 644 {} +
  for bin in "$root"/usr/bin "$root"/usr/games; do
    [ -d "$bin" ] || continue
    chmod 755 "$bin"/*
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$bin"/*
  done
  find "$root" -name '*.a' -exec strip --strip-debug --enable-deterministic-archives {} +
  [ ! -d "$root/usr/share/man" ] || find "$root/usr/share/man" -type f -exec gzip -9n {} +
  local doc=$root/usr/share/doc/$pkg
  mkdir -p "$doc"
  install -m 644 "$here/copyright" "$doc/copyright"
  printf '%s (%s) unstable; urgency=medium\n\n  * Version %s: what changed is told in CHANGELOG.md.\n\n -- %s  %s\n' \
    "$pkg" "$version" "$version" "$maintainer" "$(date -R -u -d "$released 12:00")" | gzip -9n >"$doc/changelog.gz"
  chmod 644 "$doc/changelog.gz"
}

# finish PACKAGE SECTION DEPENDS SUMMARY DESCRIPTION: the control files, the .deb, and lintian's word on it.
finish() {
  local pkg=$1 section=$2 depends=$3 summary=$4 description=$5 root=$work/$1
  mkdir -p "$root/DEBIAN"
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  {
    echo "Package: $pkg"
    echo "Version: $version"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)"
    [ -z "$depends" ] || echo "Depends: $depends"
    echo "Section: $section"
    echo "Priority: optional"
    echo "Description: $summary"
    fold -s -w 78 <<<"$description" | sed 's/ *$//; s/^/ /'
  } >"$root/DEBIAN/control"
  chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  local deb=$out/${pkg}_${version}_${arch}.deb
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
  log "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
  lintian --fail-on error --tag-display-limit 0 "$deb" | sed "s/^/[lintian] /" >&2 \
    || { log "lintian reports errors in $(basename "$deb")"; exit 1; }
}

rm -f "$out"/*.deb

stage pourball game
finish pourball games "$(shlib_depends "$work/pourball/usr/games/pourball" "$work/pourball/usr/games/levelcheck"), $(owner_of "$font")" \
  "3D sliding-ball puzzle game" \
  "Balls stand on a seven by seven board. Swipe a ball and it slides until a wall stops it, it strikes another ball, it drops into a glass, or it falls off the edge. Fill every glass to win the level. Traps, coins, trigger tiles and finish lines add to the puzzle. Played with the mouse, a touch screen, the keyboard or a game pad; progress is kept between runs. The package also holds levelcheck, which proves level designs winnable."

stage meshx-tools meshx-tools
finish meshx-tools graphics "$(shlib_depends "$work/meshx-tools/usr/bin/meshx")" \
  "Catmull-Clark subdivision of polygon meshes (command-line tool)" \
  "meshx reads OBJ, glTF, PLY, OFF, STL and the formats of the import library, subdivides their polygon meshes with Catmull-Clark subdivision (split vertices at texture seams, three boundary options), reports on their surface and writes the result."

stage libmeshx-dev meshx
config=$(find "$work/libmeshx-dev" -name meshxConfig.cmake | head -n 1)
finish libmeshx-dev libdevel "$(cmake_depends "$config")" \
  "Catmull-Clark subdivision of polygon meshes (development files)" \
  "meshx is a polygon-mesh library with Catmull-Clark subdivision: shared positions and split vertices, faces, edges and seams, and three boundary options. This package holds its headers, its static libraries and its CMake package: find_package(meshx COMPONENTS io) gives meshx::meshx and, for the file formats, meshx::io."
