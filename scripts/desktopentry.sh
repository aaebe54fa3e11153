#!/usr/bin/env bash
# Makes the program the desktop's handler of its URL scheme: writes
# harvoltprayer.desktop into the user's own applications folder (never a
# system one) and makes it the default for x-scheme-handler/harvoltprayer.
#   scripts/desktopentry.sh PROGRAM
# The entry written is printed.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$folder/harvoltprayer.desktop"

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

mkdir -p "$folder"
tmp=$(mktemp "$folder/.harvoltprayer.desktop.XXXXXX")
cat > "$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=Harvolt Prayer
Comment=Prayer notes and reminders
Exec=$command %u
Terminal=false
MimeType=x-scheme-handler/harvoltprayer;
Categories=Utility;
ENTRY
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
