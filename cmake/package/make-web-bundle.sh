#!/usr/bin/env bash
# Packs the built page (SITE_DIR, as ./dev web --build makes it) into OUT_DIR/pourball-web-VERSION.zip,
# with a README of the header rules a static host needs.
#   make-web-bundle.sh SITE_DIR OUT_DIR VERSION
set -euo pipefail
site=$(cd "$1" && pwd)
mkdir -p "$2" && out=$(cd "$2" && pwd)
version=$3
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$site/index.html" ] || { echo "$site: no web build (run ./dev web --build)" >&2; exit 1; }
bundle=$out/pourball-web-$version.zip
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$site" "$stage/pourball-web-$version"
sed "s/@VERSION@/$version/g" "$here/web-bundle-README.md" >"$stage/pourball-web-$version/README.md"
rm -f "$bundle"
# Sorted names and no extra attributes: the same build packs to the same archive.
(cd "$stage" && find "pourball-web-$version" -print | LC_ALL=C sort | zip -qX -@ "$bundle")
printf '[package] %s: %s KiB\n' "$(basename "$bundle")" "$(du -k "$bundle" | cut -f1)" >&2
