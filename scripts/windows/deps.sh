#!/usr/bin/env bash
# Cross-builds the program's libraries for 64-bit Windows (Qt 6.4.2 from Debian's source packages,
# QtSvg, QtHttpServer, QCoro and gumbo from upstream release archives) into one prefix.
# Sourced by scripts/build-windows.sh, which sets VELORA_SOURCE_DIR. Each stage leaves a stamp,
# so an interrupted run picks up where it stopped. The cache folder is named by the versions and
# by VELORA_WIN_DEPS_REVISION: raise it whenever a change here builds the libraries differently.

: "${VELORA_SOURCE_DIR:?}"
VELORA_QT_VERSION=6.4.2
VELORA_QCORO_VERSION=0.8.0
VELORA_GUMBO_VERSION=0.10.1
VELORA_WIN_DEPS_REVISION=2
VELORA_WIN_CACHE="${VELORA_WIN_CACHE:-$HOME/.cache/velora-windows}"

# A folder of the shared folder beside the checkout (or, for a git worktree elsewhere, beside
# the main checkout).
shared_folder() {
  local dir="$VELORA_SOURCE_DIR/../shared/$1" common
  if [[ ! -d "$dir" ]] &&
    common=$(git -C "$VELORA_SOURCE_DIR" rev-parse --path-format=absolute --git-common-dir 2>/dev/null); then
    dir="$(dirname "$common")/../shared/$1"
  fi
  echo "$dir"
}
VELORA_THIRD_PARTY="${VELORA_THIRD_PARTY:-$(shared_folder third_party)}"
VELORA_WIN_PACKED="${VELORA_WIN_PACKED:-$(shared_folder windows-cache)}"
VELORA_JOBS="${VELORA_JOBS:-4}"
MINGW_SYSROOT=/usr/x86_64-w64-mingw32

velora_deps_key() {
  echo "qt$VELORA_QT_VERSION-qcoro$VELORA_QCORO_VERSION-gumbo$VELORA_GUMBO_VERSION-r$VELORA_WIN_DEPS_REVISION"
}

VELORA_DEPS_DIR="$VELORA_WIN_CACHE/$(velora_deps_key)"
VELORA_WIN_QT_PREFIX="$VELORA_DEPS_DIR/prefix"
DEPS_WORK="$VELORA_DEPS_DIR/work"
DEPS_STAMPS="$VELORA_DEPS_DIR/stamps"

log() { echo "[$(date -u +%H:%M:%S)] $*"; }
die() {
  echo "build-windows: $*" >&2
  exit 1
}

deps_host_packages() {
  local packages=(qt6-base-dev-tools qt6-shader-baker qt6-shadertools-dev g++-mingw-w64-x86-64-posix
    mingw-w64-tools ninja-build cmake dpkg-dev xz-utils nsis wine64 xvfb xauth)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  [[ -x /usr/lib/qt6/bin/qsb ]] || die "the host shader baker /usr/lib/qt6/bin/qsb is missing"
}

# deb-src entries for the machine's own Debian suites, in a list of their own: the machine's
# sources and package lists stay as they are.
deps_apt_source_list() {
  local apt_dir="$VELORA_DEPS_DIR/apt"
  mkdir -p "$apt_dir/lists/partial"
  local list="$apt_dir/sources.list"
  if [[ -n "${VELORA_DEB_SRC_LIST:-}" ]]; then
    cp "$VELORA_DEB_SRC_LIST" "$list"
  else
    : >"$list"
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [[ -f "$f" ]] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*debian.*\)$/deb-src \1/p' "$f" >>"$list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] || continue
      # One deb-src line per suite of every deb822 stanza that names a Debian archive.
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && uris ~ /debian/) {
            n = split(suites, s, " ")
            for (i = 1; i <= n; i++)
              printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), uris, s[i], comps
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
        END { flush() }' "$f" >>"$list"
    done
  fi
  [[ -s "$list" ]] || die "no Debian archive found in /etc/apt to take source packages from (set VELORA_DEB_SRC_LIST)"
  APT_OPTS=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Get::List-Cleanup=0" -o "APT::Sandbox::User=root")
}

stage_done() { [[ -f "$DEPS_STAMPS/$1" ]]; }
stage_mark() { mkdir -p "$DEPS_STAMPS" && touch "$DEPS_STAMPS/$1"; }

deps_fetch_debian_sources() {
  stage_done debian-sources && return 0
  deps_apt_source_list
  log "fetching Debian source packages"
  apt-get "${APT_OPTS[@]}" update -qq
  mkdir -p "$DEPS_WORK/debian"
  local pkg
  for pkg in qt6-base qt6-imageformats qt6-multimedia qt6-shadertools; do
    (cd "$DEPS_WORK/debian" && apt-get "${APT_OPTS[@]}" source -qq "$pkg") ||
      die "apt-get source $pkg failed"
  done
  for pkg in qt6-base qt6-imageformats qt6-multimedia qt6-shadertools; do
    debian_tree "$pkg" >/dev/null
  done
  stage_mark debian-sources
}

# The unpacked tree of a Debian source package (dpkg-source has applied Debian's patches).
debian_tree() {
  local dir
  dir=$(find "$DEPS_WORK/debian" -maxdepth 1 -mindepth 1 -type d -name "$1-$VELORA_QT_VERSION*" | head -n 1)
  [[ -n "$dir" ]] || die "source of $1 not unpacked"
  echo "$dir"
}

# An upstream release archive from the third-party folder, checked against its digest.
third_party_tree() {
  local archive="$1" name="$2"
  local dest="$DEPS_WORK/upstream/$name"
  if [[ ! -d "$dest" ]]; then
    [[ -f "$VELORA_THIRD_PARTY/$archive" ]] || die "$VELORA_THIRD_PARTY/$archive is missing (set VELORA_THIRD_PARTY)"
    (cd "$VELORA_THIRD_PARTY" && grep " $archive\$" SHA256SUMS | sha256sum --check --quiet -) ||
      die "$archive does not match its digest in $VELORA_THIRD_PARTY/SHA256SUMS"
    mkdir -p "$dest.tmp"
    tar -xf "$VELORA_THIRD_PARTY/$archive" -C "$dest.tmp" --strip-components=1
    apply_patches "$name" "$dest.tmp"
    mv "$dest.tmp" "$dest"
  fi
  echo "$dest"
}

# Our patches for a library (scripts/windows/patches/<name>/*.patch, in name order): the
# security fixes Debian carries for the same version, which an upstream archive lacks.
apply_patches() {
  local name="$1" src="$2" patch
  for patch in "$VELORA_SOURCE_DIR/scripts/windows/patches/$name"/*.patch; do
    [[ -f "$patch" ]] || continue
    patch -d "$src" -p1 --forward --quiet <"$patch" || die "$(basename "$patch") does not apply to $name"
    log "$name: applied $(basename "$patch")" >&2
  done
}

# MinGW's headers are lower-case; Windows sources include some with capitals. The links go
# into the folder given.
deps_lowercase_includes() {
  local dir="$1"
  mkdir -p "$dir"
  local name
  for name in Mferror.h Mfidl.h Mfreadwrite.h Mfapi.h Mfobjects.h Wmcodecdsp.h Dbt.h InitGuid.h \
    Functiondiscoverykeys_devpkey.h Audioclient.h Mmdeviceapi.h Propvarutil.h Shlwapi.h Evr.h \
    Mmsystem.h Ks.h Ksmedia.h D3d9.h Dxva2api.h Mfmediaengine.h Wmsdkidl.h Strsafe.h; do
    local lower="${name,,}"
    [[ -f "$MINGW_SYSROOT/include/$lower" ]] && ln -sfn "$MINGW_SYSROOT/include/$lower" "$dir/$name"
  done
  echo "$dir"
}

# Qt's own sources include "QUrl.h", which only exists as the header QUrl of the prefix.
deps_qurl_link() {
  ln -sfn "$VELORA_WIN_QT_PREFIX/include/QtCore/QUrl" "$1/QUrl.h"
}

qt_cmake_common() {
  QT_CMAKE_ARGS=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$VELORA_SOURCE_DIR/cmake/mingw-w64-qt.cmake"
    -DVELORA_WIN_QT_PREFIX="$VELORA_WIN_QT_PREFIX" -DCMAKE_INSTALL_PREFIX="$VELORA_WIN_QT_PREFIX"
    -DCMAKE_PREFIX_PATH="$VELORA_WIN_QT_PREFIX" -DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_C_FLAGS="-I$CASE_INCLUDES" -DCMAKE_CXX_FLAGS="-I$CASE_INCLUDES")
}

build_and_install() {
  local name="$1" build="$2"
  log "building $name"
  local start=$SECONDS
  cmake --build "$build" --parallel "$VELORA_JOBS" >"$build.build.log" 2>&1 ||
    {
      tail -n 40 "$build.build.log" >&2
      die "$name failed to build (log: $build.build.log)"
    }
  cmake --install "$build" >"$build.install.log" 2>&1 || die "$name failed to install"
  log "$name built in $((SECONDS - start)) s"
  echo "$name $((SECONDS - start))" >>"$VELORA_DEPS_DIR/build-times"
}

deps_qtbase() {
  stage_done qtbase && return 0
  local src build="$DEPS_WORK/build/qtbase"
  src=$(debian_tree qt6-base)
  # An interrupted build goes on from where it stopped: it is two CPU-hours.
  if [[ -f "$build.configured" ]]; then
    build_and_install qtbase "$build"
    stage_mark qtbase
    return 0
  fi
  rm -rf "$build" && mkdir -p "$build"
  log "configuring qtbase"
  qt_cmake_common
  # Debian's qtbase archive carries neither the wintab headers nor sqlite. The program prints
  # nothing and takes no TUIO touch input. Direct2D stays on: without it Gui leaves out the
  # DirectWrite font engine and font database, which the windows platform plug-in still links.
  (cd "$build" && "$src/configure" -prefix "$VELORA_WIN_QT_PREFIX" -xplatform win32-g++ -release \
    -shared -nomake examples -nomake tests -no-opengl -schannel -no-openssl -qt-zlib -qt-libpng \
    -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-dbus -no-icu -no-zstd -no-feature-sql \
    -no-feature-tabletevent -no-feature-printsupport -no-feature-tuiotouch \
    -qt-host-path /usr -- "${QT_CMAKE_ARGS[@]}") >"$build.configure.log" 2>&1 ||
    {
      tail -n 40 "$build.configure.log" >&2
      die "qtbase configure failed (log: $build.configure.log)"
    }
  touch "$build.configured"
  build_and_install qtbase "$build"
  stage_mark qtbase
}

# Configures a Qt module (or any CMake project) against the prefix, builds and installs it.
deps_cmake_module() {
  local name="$1" src="$2"
  shift 2
  stage_done "$name" && return 0
  local build="$DEPS_WORK/build/$name"
  rm -rf "$build" && mkdir -p "$build"
  log "configuring $name"
  qt_cmake_common
  cmake -S "$src" -B "$build" "${QT_CMAKE_ARGS[@]}" "$@" >"$build.configure.log" 2>&1 ||
    {
      tail -n 40 "$build.configure.log" >&2
      die "$name configure failed (log: $build.configure.log)"
    }
  if [[ "$name" == qtmultimedia ]]; then
    # FindWMF gives up silently when it misses a library; without it there is no backend at all.
    grep -Eqs "Windows Media Foundation[ .]*yes" "$build/config.summary" "$build.configure.log" ||
      die "qtmultimedia was configured without Windows Media Foundation (log: $build.configure.log)"
  fi
  build_and_install "$name" "$build"
  stage_mark "$name"
}

# qtmultimedia only needs the host shader baker and its CMake macros, not a Windows build of
# ShaderTools: a stand-in package config pointing at the host's.
deps_shadertools_standin() {
  local dir="$VELORA_WIN_QT_PREFIX/lib/cmake/Qt6ShaderTools"
  [[ -f "$dir/Qt6ShaderToolsConfig.cmake" ]] && return 0
  mkdir -p "$dir"
  cat >"$dir/Qt6ShaderToolsConfig.cmake" <<EOF
# Host-only stand-in: the shader baker runs on the build machine.
if(NOT TARGET Qt6::qsb)
  include("/usr/lib/x86_64-linux-gnu/cmake/Qt6ShaderToolsTools/Qt6ShaderToolsToolsConfig.cmake")
endif()
set(Qt6ShaderTools_FOUND TRUE)
EOF
  cat >"$dir/Qt6ShaderToolsConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION $VELORA_QT_VERSION)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
  set(PACKAGE_VERSION_EXACT TRUE)
endif()
EOF
}

deps_wmf_args() {
  local lib="$MINGW_SYSROOT/lib"
  WMF_ARGS=(-DWMF_INCLUDE_DIR="$MINGW_SYSROOT/include"
    -DWMF_STRMIIDS_LIBRARY="$lib/libstrmiids.a" -DWMF_AMSTRMID_LIBRARY="$lib/libamstrmid.a"
    -DWMF_DMOGUIDS_LIBRARY="$lib/libdmoguids.a" -DWMF_UUID_LIBRARY="$lib/libuuid.a"
    -DWMF_MSDMO_LIBRARY="$lib/libmsdmo.a" -DWMF_OLE32_LIBRARY="$lib/libole32.a"
    -DWMF_OLEAUT32_LIBRARY="$lib/liboleaut32.a" -DWMF_MF_LIBRARY="$lib/libmf.a"
    -DWMF_MFUUID_LIBRARY="$lib/libmfuuid.a" -DWMF_MFPLAT_LIBRARY="$lib/libmfplat.a"
    -DWMF_MFCORE_LIBRARY="$lib/libmfcore.a" -DWMF_PROPSYS_LIBRARY="$lib/libpropsys.a")
}

# gumbo ships autotools only; its library is a handful of C files.
deps_gumbo() {
  stage_done gumbo && return 0
  local src
  src=$(third_party_tree "gumbo-parser-$VELORA_GUMBO_VERSION.tar.gz" gumbo)
  cat >"$src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(gumbo C)
file(GLOB gumbo_sources src/*.c)
add_library(gumbo SHARED ${gumbo_sources})
target_include_directories(gumbo PRIVATE src)
set_target_properties(gumbo PROPERTIES C_STANDARD 99 PREFIX "lib")
install(TARGETS gumbo RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)
install(FILES src/gumbo.h src/tag_enum.h DESTINATION include)
EOF
  deps_cmake_module gumbo "$src"
}

# The licence texts of everything the program ships from the prefix, taken from the very sources
# built, into the prefix's share/velora-notices (cmake/WindowsDeploy.cmake installs them).
deps_notices() {
  stage_done notices && return 0
  local out="$VELORA_WIN_QT_PREFIX/share/velora-notices" collect="$VELORA_SOURCE_DIR/scripts/notices/collect_notices.py"
  rm -rf "$out"
  local qtbase imageformats multimedia qtsvg qcoro gumbo version
  qtbase=$(debian_tree qt6-base)
  imageformats=$(debian_tree qt6-imageformats)
  multimedia=$(debian_tree qt6-multimedia)
  qtsvg=$(third_party_tree "qtsvg-everywhere-src-$VELORA_QT_VERSION.tar.gz" qtsvg)
  qcoro=$(third_party_tree "qcoro-$VELORA_QCORO_VERSION.tar.gz" qcoro)
  gumbo=$(third_party_tree "gumbo-parser-$VELORA_GUMBO_VERSION.tar.gz" gumbo)
  debian_version() { dpkg-parsechangelog -l "$1/debian/changelog" -S Version; }
  version="$VELORA_QT_VERSION (Debian qt6-base $(debian_version "$qtbase"), qt6-imageformats $(debian_version "$imageformats"), qt6-multimedia $(debian_version "$multimedia"); upstream qtsvg with our patches)"
  python3 "$collect" "$out" qt "$version" "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only" "$qtbase" \
    LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt LICENSES/GPL-2.0-only.txt \
    LICENSES/Qt-GPL-exception-1.0.txt || die "collecting Qt's licence texts failed"
  # Code bundled inside the Qt libraries as this build configures them (qt_attribution.json).
  local third="$qtbase/src/3rdparty"
  python3 "$collect" "$out" --qt-attributions qtbase "$third"/{freetype,harfbuzz-ng,libjpeg,libpng,zlib,pcre2} \
    "$third"/{double-conversion,md4c,tinycbor,easing,icc,sha3,libpsl,md5,md4,sha1,rfc6234,blake2} ||
    die "collecting qtbase's bundled licence texts failed"
  python3 "$collect" "$out" --qt-attributions qtimageformats "$imageformats/src/3rdparty"/{libtiff,libwebp} ||
    die "collecting qtimageformats' bundled licence texts failed"
  [[ -f "$qtsvg/LICENSES/LGPL-3.0-only.txt" ]] || die "qtsvg carries no LGPL-3.0 text"
  python3 "$collect" "$out" qcoro "$VELORA_QCORO_VERSION" MIT "$qcoro" LICENSES/MIT.txt ||
    die "collecting QCoro's licence text failed"
  python3 "$collect" "$out" gumbo "$VELORA_GUMBO_VERSION" Apache-2.0 "$gumbo" COPYING ||
    die "collecting gumbo's licence text failed"
  stage_mark notices
}

# The cache packed by an earlier run (tar of the cache folder, named by its key, its digest in
# SHA256SUMS beside it), unpacked in place of building it. Its files name the folder it was
# packed from: they are pointed at this one.
velora_unpack_deps() {
  [[ -f "$VELORA_DEPS_DIR/.complete" ]] && return 0
  local key archive
  key=$(velora_deps_key)
  archive="$VELORA_WIN_PACKED/$key.tar.xz"
  if [[ ! -f "$archive" ]]; then
    local other
    other=$(find "$VELORA_WIN_PACKED" -maxdepth 1 -name 'qt*.tar.xz' -printf '%f\n' 2>/dev/null | paste -sd ' ')
    [[ -n "$other" ]] && log "the packed Windows libraries in $VELORA_WIN_PACKED ($other) are for another recipe, not $key: not used"
    return 0
  fi
  if ! (cd "$VELORA_WIN_PACKED" && grep -s " $key.tar.xz\$" SHA256SUMS | sha256sum --check --quiet --status -); then
    log "$archive does not match its digest in SHA256SUMS: not used"
    return 0
  fi
  log "unpacking the Windows libraries from $archive"
  mkdir -p "$VELORA_WIN_CACHE"
  local tmp
  tmp=$(mktemp -d "$VELORA_WIN_CACHE/.unpack.XXXXXX")
  tar -xJf "$archive" -C "$tmp" || {
    rm -rf "$tmp"
    die "$archive does not unpack"
  }
  local unpacked="$tmp/$key"
  [[ -f "$unpacked/.complete" && -L "$unpacked/include-case/QUrl.h" ]] || {
    rm -rf "$tmp"
    die "$archive holds no complete cache folder $key"
  }
  local packed_from
  packed_from=$(readlink "$unpacked/include-case/QUrl.h")
  packed_from="${packed_from%/prefix/include/QtCore/QUrl}"
  if [[ "$packed_from" != "$VELORA_DEPS_DIR" ]]; then
    { grep -rlIZF "$packed_from" "$unpacked/prefix" || true; } |
      FROM="$packed_from" TO="$VELORA_DEPS_DIR" xargs -0 -r perl -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g'
    # qmake's target_qt.conf names the prefix relative to the host's /usr.
    local host_data
    host_data=$(realpath -m --relative-to=/usr "$VELORA_WIN_QT_PREFIX")
    sed -i "s|^HostData=.*|HostData=$host_data|" "$unpacked/prefix/bin/target_qt.conf"
  fi
  rm -rf "$unpacked/include-case"
  deps_lowercase_includes "$unpacked/include-case" >/dev/null
  deps_qurl_link "$unpacked/include-case"
  # A half-built cache of ours is superseded by the whole one.
  rm -rf "$VELORA_DEPS_DIR"
  mv "$unpacked" "$VELORA_DEPS_DIR"
  rm -rf "$tmp"
  log "Windows libraries unpacked into $VELORA_DEPS_DIR"
}

velora_build_deps() {
  velora_unpack_deps
  if [[ -f "$VELORA_DEPS_DIR/.complete" ]]; then
    log "using the Windows libraries in $VELORA_DEPS_DIR"
    return 0
  fi
  deps_host_packages
  mkdir -p "$VELORA_DEPS_DIR"
  CASE_INCLUDES=$(deps_lowercase_includes "$VELORA_DEPS_DIR/include-case")
  deps_fetch_debian_sources
  deps_qtbase
  deps_qurl_link "$CASE_INCLUDES"
  deps_cmake_module qtsvg "$(third_party_tree "qtsvg-everywhere-src-$VELORA_QT_VERSION.tar.gz" qtsvg)"
  deps_cmake_module qtimageformats "$(debian_tree qt6-imageformats)"
  deps_shadertools_standin
  deps_wmf_args
  deps_cmake_module qtmultimedia "$(debian_tree qt6-multimedia)" "${WMF_ARGS[@]}" \
    -DFEATURE_spatialaudio=OFF -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF
  deps_cmake_module qcoro "$(third_party_tree "qcoro-$VELORA_QCORO_VERSION.tar.gz" qcoro)" \
    -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QML=OFF \
    -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF
  deps_gumbo
  # Only the tests need it (the development service in-process).
  deps_cmake_module qthttpserver \
    "$(third_party_tree "qthttpserver-everywhere-src-$VELORA_QT_VERSION.tar.gz" qthttpserver)"
  deps_notices
  # Sources and build trees are large; the prefix is all later runs need.
  rm -rf "$DEPS_WORK"
  du -sm "$VELORA_WIN_QT_PREFIX" | cut -f1 >"$VELORA_DEPS_DIR/prefix-size-mb"
  touch "$VELORA_DEPS_DIR/.complete"
  log "Windows libraries ready in $VELORA_DEPS_DIR"
}
