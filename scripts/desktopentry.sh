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

# A plain path stands as it is (the generic xdg-open reads no quotes); any
# other is quoted for the desktop's command line: backslash, double quote,
# backquote and dollar escaped inside the quotes, a percent sign doubled.
if [[ "$program" =~ ^[A-Za-z0-9/._+-]+$ ]]; then
    command="$program"
else
    command="\"$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')\""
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
