#!/usr/bin/env bash
# Unpacks every package in DEBS_DIR into a throw-away root and uses them from there alone: the game plays
# headless from its own content, levelcheck proves a level, the meshx tool subdivides a model, and the
# CMake project CONSUMER_DIR finds meshx with its io component, builds and runs against it.
#   check-debs.sh DEBS_DIR CONSUMER_DIR
set -euo pipefail
debs=$(cd "$1" && pwd)
consumer=$(cd "$2" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }
log() { printf '[package] %s\n' "$*" >&2; }

for deb in "$debs"/*.deb; do dpkg -x "$deb" "$root"; done
version=$(dpkg-deb -f "$debs"/pourball_*.deb Version)
mkdir -p "$root/elsewhere"
cd "$root/elsewhere"

for tool in games/pourball games/levelcheck bin/meshx; do
  line=$("$root/usr/$tool" --version)
  [[ $line == "$(basename "$tool") $version"* ]] || fail "$tool --version says '$line', the package is $version"
done

out=$(env -u POURBALL_CONTENT "$root/usr/games/pourball" --headless --frames 120 --data-dir "$root/data" 2>&1) \
  || fail "the game failed: $out"
[[ $out == *"ran 120 frames"* && $out == *"content $root/usr/share/pourball"* ]] \
  || fail "the game did not play from the package's content: $out"
"$root/usr/games/levelcheck" 1 >/dev/null || fail "levelcheck could not prove level 1 from the package's content"

# A cube of six quads, subdivided twice and read back.
cat >cube.obj <<'OBJ'
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
f 1 4 3 2
f 5 6 7 8
f 1 2 6 5
f 2 3 7 6
f 3 4 8 7
f 4 1 5 8
OBJ
"$root/usr/bin/meshx" subdivide cube.obj -n 2 -o cube2.glb || fail "meshx could not subdivide a cube"
info=$("$root/usr/bin/meshx" info cube2.glb) || fail "meshx could not read its own output"
[[ $info == *"submesh 0: 96 faces (0 triangles, 96 quads, 0 other)"* ]] || fail "the cube did not come back as 96 quads: $info"

cmake -S "$consumer" -B consumer -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" -DMESHX_MIN_VERSION="$version" \
  >consumer.log 2>&1 || fail "the consumer project did not configure: $(cat consumer.log)"
grep -q "^meshx_DIR:PATH=$root/usr/" consumer/CMakeCache.txt || fail "the consumer found a meshx outside the package"
cmake --build consumer >>consumer.log 2>&1 || fail "the consumer did not build: $(cat consumer.log)"
consumer/meshx_consumer || fail "the consumer failed against the packaged meshx"
log "the packages work from $(ls "$debs"/*.deb | wc -l) unpacked .deb files alone"
