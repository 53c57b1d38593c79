#!/usr/bin/env bash
# Fetches the Debian source packages of what the web build links, at the versions Debian ships, into
# DIR/<package>/ (unpacked). Uses a private deb-src list so the system's apt configuration stays as it is.
# A package already unpacked is left alone; one that cannot be fetched fails with one line naming it.
set -euo pipefail
dir=$1; shift
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
apt_dir="$dir/.apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
# The same archive the machine installs from, with source entries.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources.list.d/debian.sources"
elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/debian.list"
else
  echo "no Debian archive in the apt configuration to fetch source packages from" >&2
  exit 1
fi
opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
      -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
      -o APT::Sandbox::User=root)
updated=0
for pkg in "$@"; do
  [ -f "$dir/$pkg/.unpacked" ] && continue
  if [ $updated -eq 0 ]; then
    apt-get "${opts[@]}" update -qq
    updated=1
  fi
  rm -rf "$dir/$pkg" && mkdir -p "$dir/$pkg"
  (cd "$dir/$pkg" && apt-get "${opts[@]}" source --download-only -qq "$pkg" >/dev/null 2>&1) \
    || { echo "cannot fetch the Debian source package $pkg" >&2; exit 1; }
  # Debian's own unpacking, with its patches applied.
  (cd "$dir/$pkg" && dpkg-source --no-check -x ./*.dsc src >/dev/null)
  touch "$dir/$pkg/.unpacked"
done
