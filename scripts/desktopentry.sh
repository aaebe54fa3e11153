#!/usr/bin/env bash
# Makes the program the desktop's handler of its URL scheme: writes
# harvoltprayer.desktop into the user's own applications folder (never a
# system one) and makes it the default for x-scheme-handler/harvoltprayer.
# The program's icon goes into the user's own icon theme as "harvoltprayer",
# the name the entry and the program's desktop messages give.
#   scripts/desktopentry.sh PROGRAM
# The entry is the one the install writes (AppHarvoltPrayer/data); the
# entry written is printed.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
data="${XDG_DATA_HOME:-$HOME/.local/share}"
folder="$data/applications"
entry="$folder/harvoltprayer.desktop"
icon_source="$(dirname "$(realpath "$0")")/../LibVezaz/images/256/HarvoltPrayer.png"
icons="$data/icons/hicolor/256x256/apps"

# The program as one argument of the entry's Exec line, by the Desktop Entry
# Specification: inside double quotes a backslash, double quote, backquote or
# dollar sign takes a backslash; then the value's own escaping doubles every
# backslash and writes line feeds, tabs and carriage returns as \n, \t and \r.
# A percent sign, which would start a field code, is doubled.
exec_argument() {
    local text=$1 bs='\'
    text=${text//"$bs"/"$bs$bs"}
    text=${text//'"'/"$bs\""}
    text=${text//'`'/"$bs\`"}
    text=${text//'$'/"$bs\$"}
    text=${text//"$bs"/"$bs$bs"}
    text=${text//$'\n'/"${bs}n"}
    text=${text//$'\t'/"${bs}t"}
    text=${text//$'\r'/"${bs}r"}
    text=${text//'%'/%%}
    printf '"%s"' "$text"
}

# A plain path stands as it is (the generic xdg-open reads no quotes); any
# other is quoted.
if [[ "$program" =~ ^[A-Za-z0-9/._+-]+$ ]]; then
    command="$program"
else
    command=$(exec_argument "$program")
fi

if [ -f "$icon_source" ]; then
    mkdir -p "$icons"
    install -m 0644 "$icon_source" "$icons/harvoltprayer.png"
else
    echo "the icon $icon_source is missing: the entry names one that is not installed" >&2
fi

mkdir -p "$folder"
tmp=$(mktemp "$folder/.harvoltprayer.desktop.XXXXXX")
template=$(cat "$(dirname "$(realpath "$0")")/../AppHarvoltPrayer/data/harvoltprayer.desktop.in")
printf '%s\n' "${template//@hv_exec@/"$command"}" > "$tmp"
chmod 0644 "$tmp"
mv -f "$tmp" "$entry"

if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$folder" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default harvoltprayer.desktop x-scheme-handler/harvoltprayer ||
        echo "xdg-mime could not make the entry the default" >&2
else
    echo "xdg-mime is missing (xdg-utils): the entry is written but not made the default" >&2
fi
echo "$entry"
