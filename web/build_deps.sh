#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer) as
# static WebAssembly libraries from Debian's source packages, with Debian's emscripten.
#
# Usage: web/build_deps.sh            prints the install prefix (building it first when missing)
#
# The result is cached outside the clone, by recipe and compiler version, in
# ${NR_WEB_CACHE:-~/.cache/nineroads}/web-deps-<key>/ so a second build, or another clone, does not
# build it again. Several clones may build at once: a lock (flock) lets one build while the others
# wait and then use its result. The sources come through a private apt configuration under the
# cache folder (its own sources list and lists directory); the machine's apt sources are not touched.
set -euo pipefail

packages=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer)
root=${NR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nineroads}
jobs=${JOBS:-$(nproc)}

for tool in emcc emcmake emmake cmake apt-get dpkg-source flock; do
  command -v "$tool" >/dev/null || { echo "web deps: $tool is missing (run scripts/setup)" >&2; exit 1; }
done

emcc_version=$(emcc --version 2>&1)
emcc_version=${emcc_version%%$'\n'*}  # its first line (no pipe into head: emcc fails on a closed pipe)
key=$( { cat "$0"; echo "$emcc_version"; } | sha256sum | cut -c1-16)
prefix=$root/web-deps-$key
mkdir -p "$root"

# Done already (by us or another clone): the stamp is written last.
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

exec 9>"$root/web-deps.lock"
if ! flock -n 9; then
  echo "web deps: another build holds $root/web-deps.lock; waiting" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work=$root/web-deps-work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log=$work/build.log
echo "web deps: building into $prefix (log: $log)" >&2
trap 'echo "web deps: FAILED, the last lines of $log:" >&2; tail -n 30 "$log" >&2' ERR

# --- sources through a private apt configuration --------------------------------------------
apt_dir=$root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
. /etc/os-release
mirror=$(sed -n 's/^URIs:[[:space:]]*\(http[^ ]*\/debian\)[[:space:]]*$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] $mirror $VERSION_CODENAME main
deb-src [signed-by=$keyring] $mirror $VERSION_CODENAME-updates main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/none" "$work/src"
apt-get "${apt_opts[@]}" -qq update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source "${packages[@]}") >>"$log" 2>&1
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
ls "$work/src"/*.dsc | xargs -n1 basename >"$prefix/versions.txt"

# --- the libraries ----------------------------------------------------------------------------
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -Wno-dev)
build() {  # build NAME SOURCE_DIR CMAKE_FLAGS...
  local name=$1 dir=$2; shift 2
  echo "web deps: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}

build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
build freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
build sdl2_image "$(src libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_TESTS=OFF
build sdl2_ttf "$(src libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build sdl2_mixer "$(src libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF

trap - ERR
rm -rf "$work"
touch "$prefix/.complete"
echo "web deps: ready in $prefix" >&2
echo "$prefix"
