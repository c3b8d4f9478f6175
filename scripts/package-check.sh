#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian and its AppStream
# metadata with appstreamcli, installs it with apt-get from a clean folder,
# starts the installed program offscreen with the installed demo project,
# checks that it runs with its installed texts and project, and removes the
# package again. Takes a while (a release build of its own); not part of
# scripts/test.sh.
#   scripts/package-check.sh [BUILD_DIR]      (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${1:-build-package}

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)"
(cd "$build_dir" && cpack -G DEB)

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
work=$(mktemp -d)
tracer_pid=""
cleanup() {
  stop_program
  rm -rf "$work"
}
# Ends the program under strace (strace itself only waits for it) and strace.
stop_program() {
  [ -n "$tracer_pid" ] || return 0
  pkill -TERM -P "$tracer_pid" 2>/dev/null || true
  wait "$tracer_pid" 2>/dev/null || true
  tracer_pid=""
}
trap cleanup EXIT

cp "$build_dir"/tarvix_*.deb "$work/"
cd "$work"
echo "== Package"
dpkg-deb --field tarvix_*.deb Package Version Architecture Depends Recommends Installed-Size Description

fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== lintian"
# Every error and warning fails the check but the maintainer address (in the
# control file and in the changelog's signature), which waits for the
# project's real one.
lintian --fail-on none tarvix_*.deb | tee lintian.log
if grep -E '^[EW]: ' lintian.log | grep -v -E ' (bogus-mail-host|bogus-mail-host-in-debian-changelog) ' | grep -q .; then
  fail "lintian reports errors or warnings"
fi

echo "== appstreamcli"
mkdir tree
dpkg-deb -x tarvix_*.deb tree
appstreamcli validate --no-net tree/usr/share/metainfo/org.tarvix.Tarvix.metainfo.xml ||
  fail "appstreamcli validate reports problems"
appstreamcli validate-tree --no-net tree || fail "appstreamcli validate-tree reports problems"

echo "== Installing"
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./tarvix_*.deb

for file in /usr/bin/tarvix /usr/bin/ixoscript /usr/share/tarvix/LangRes.dll \
            /usr/share/tarvix/Doc/IxoScript_UsersGuide_en.pdf /usr/share/tarvix/Doc/IxoScript_UsersGuide_ja.pdf \
            /usr/share/tarvix/demo/demo.ixp /usr/share/applications/org.tarvix.Tarvix.desktop \
            /usr/share/metainfo/org.tarvix.Tarvix.metainfo.xml /usr/share/doc/tarvix/copyright \
            /usr/share/doc/tarvix/changelog.Debian.gz /usr/share/man/man1/tarvix.1.gz \
            /usr/share/man/man1/ixoscript.1.gz /usr/share/man/man1/tarvixctl.1.gz /usr/share/icons/hicolor/48x48/apps/tarvix.png \
            /usr/share/icons/hicolor/256x256/apps/tarvix.png; do
  [ -f "$file" ] || fail "$file is not installed"
done

echo "== Starting the installed program with the installed demo project"
# A user of its own: settings go to its home, never beside the installed program.
mkdir -p home
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
    strace -f -qq -e trace=openat -o "$work/files.log" \
    /usr/bin/tarvix /usr/share/tarvix/demo/demo.ixp >"$work/output.log" 2>&1 &
tracer_pid=$!
sleep 10
pgrep -P "$tracer_pid" -x tarvix >/dev/null || { cat "$work/output.log"; fail "the program ended by itself"; }
opened() { grep -v ENOENT "$work/files.log" | grep -q "\"$1\""; }
opened /usr/share/tarvix/LangRes.dll || fail "the installed texts were not read"
for script in counter tank logger alarm; do
  opened "/usr/share/tarvix/demo/$script.vbs" || fail "the demo project's $script.vbs was not loaded"
done
[ ! -e /usr/bin/Tarvix.ini ] || fail "settings were written beside the installed program"
echo "running: texts from /usr/share/tarvix, the demo project's four scripts loaded"
stop_program

echo "== Removing"
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q --purge tarvix
[ ! -e /usr/bin/tarvix ] || fail "/usr/bin/tarvix is still there"
[ ! -e /usr/share/tarvix ] || fail "/usr/share/tarvix is still there"
echo "PASSED: the package installs, starts with the demo project and removes cleanly"
