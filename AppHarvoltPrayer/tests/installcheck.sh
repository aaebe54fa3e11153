#!/usr/bin/env bash
# The program's install as a Linux desktop takes it: installs the build into a
# fresh prefix, checks what lands where, lets desktop-file-validate and
# appstreamcli read the entry and the metainfo, then starts the installed
# program (the build folder out of its reach) with --version and, headless,
# on a prayer file.
#   installcheck.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail

build=$1
source=$2
work=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix with space"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null
data="$prefix/share"
program="$prefix/bin/harvoltprayer"

for file in bin/harvoltprayer share/harvoltprayer/Doc/HarvoltPrayer.html share/harvoltprayer/hvterm.sh \
            share/applications/harvoltprayer.desktop share/metainfo/harvoltprayer.metainfo.xml \
            share/man/man1/harvoltprayer.1 share/icons/hicolor/{32x32,64x64,256x256}/apps/harvoltprayer.png; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$data/harvoltprayer/hvterm.sh" ] || fail "the terminal wrapper is not executable"
for library in foundation database presentation comms vezaz gui; do
    [ -f "$prefix/lib/harvoltprayer/lib$library.so" ] || fail "lib$library.so is not installed"
done

# The program and its libraries find each other relative to where they lie.
rpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$rpath" = '$ORIGIN/../lib/harvoltprayer' ] || fail "the program's run path is '$rpath'"
rpath=$(readelf -d "$prefix/lib/harvoltprayer/libgui.so" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$rpath" = '$ORIGIN' ] || fail "libgui's run path is '$rpath'"
ldd "$program" | grep -F "$build" && fail "the installed program loads a library of the build"

desktop-file-validate "$data/applications/harvoltprayer.desktop" || fail "desktop-file-validate"
grep -qxF "Exec=\"$program\" %u" "$data/applications/harvoltprayer.desktop" ||
    fail "the entry does not start the installed program: $(grep ^Exec= "$data/applications/harvoltprayer.desktop")"
appstreamcli validate --no-net "$data/metainfo/harvoltprayer.metainfo.xml" >/dev/null || fail "appstreamcli validate"
head -n 1 "$data/man/man1/harvoltprayer.1" | grep -q '^\.TH HARVOLTPRAYER 1' || fail "the man page has no title line"
grep -q -- '--version' "$data/man/man1/harvoltprayer.1" || fail "the man page lacks the options"

# The installed manual links its own pages only, and every link resolves.
manual="$data/harvoltprayer/Doc"
for page in "$manual"/*.html; do
    for link in $(grep -o 'href="[^"#:]*' "$page" | sed 's/^href="//'); do
        [ -f "$manual/$link" ] || fail "$(basename "$page") links $link, which is not installed"
    done
done
for other in "$source"/LibVezaz/qt/cal/Doc/*.html "$source"/LibVezaz/qt/finance/Doc/*.html; do
    [ -e "$manual/$(basename "$other")" ] && fail "the prayer manual holds $(basename "$other")"
done

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
version=$("$program" --version) || fail "--version ended with $?"
grep -q "2\.8\.00" <<<"$version" || fail "--version printed: $version"

# Headless on a prayer file: the program is up once it has opened the file,
# which its session index in the scratch folder shows.
cp "$source/LibVezaz/tests/data/vezaz/loaded_v15.hvprayer" "$work/prayers.hvprayer"
QT_QPA_PLATFORM=offscreen "$program" "$work/prayers.hvprayer" >"$work/program.log" 2>&1 &
program_pid=$!
index=""
while [ -z "$index" ] && kill -0 "$program_pid" 2>/dev/null; do
    index=$(find "$HOME" -name 'prayers.hvprayer.hvdbindex' -print -quit)
    [ -n "$index" ] || sleep 0.1
done
if [ -n "$index" ]; then
    kill "$program_pid"
    wait "$program_pid" || true
else
    wait "$program_pid" && status=0 || status=$?
    fail "the installed program ended with $status before it opened the file: $(cat "$work/program.log")"
fi
program_pid=""

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "The install under $prefix passed"
