// The button specifications every message box shares, put together from a caption and markers.
#include "LibGui/qt/dialog/hvmessagebox.h"

#include "LibCore/debug/hvdump.h"

// The whole text comes back as the answer, so a changed marker here also changes what callers
// compare against.
const std::string HVMessageBox::ButtonOk = "Ok#Default";
const std::string HVMessageBox::ButtonCancel = "Cancel#Escape";
const std::string HVMessageBox::ButtonYes = "Yes#Default#Shortcut:y";
const std::string HVMessageBox::ButtonNo = "No#Escape#Shortcut:n";
const std::string HVMessageBox::ButtonOne = "One#Shortcut:o";
const std::string HVMessageBox::ButtonAll = "All#Shortcut:a";
const std::string HVMessageBox::ButtonDelete = "Delete#Shortcut:d";
const std::string HVMessageBox::ButtonSave = "Save#Default#Shortcut:s";
const std::string HVMessageBox::ButtonQuit = "Quit#Shortcut:q";
// A caption rather than an answer: the desktop box compares it with a button's caption and, on a
// match, toggles the details instead of closing.
const std::string HVMessageBox::DetailsText = "Details";
const std::string HVMessageBox::DefaultTag = "Default";
const std::string HVMessageBox::EscapeTag = "Escape";
// This tag and the next end in a colon because their value follows directly; the reader cuts the
// tag off by its length.
const std::string HVMessageBox::TooltipTag = "Tooltip:";
const std::string HVMessageBox::ShortcutTag = "Shortcut:";

HVMessageBox::HVMessageBox() = default;

HVMessageBox::~HVMessageBox() = default;

std::ostream& HVMessageBox::dump(std::ostream& out, int indent) const {
    HVDump d("HVMessageBox", &out, indent);
    return d.flush();
}

// ("Save", true, false, "", "s") gives "Save#Default#Shortcut:s", the same as ButtonSave. Nothing
// is escaped, so the texts must not contain "#", where the reader splits.
std::string HVMessageBox::make_button_spec(const std::string& text, bool isDefault, bool isEscape,
                                           const std::string& toolTip, const std::string& shortcut) {
    std::string spec = text;
    if (isDefault) spec += "#" + DefaultTag;
    if (isEscape) spec += "#" + EscapeTag;
    if (!toolTip.empty()) spec += "#" + TooltipTag + toolTip;
    if (!shortcut.empty()) spec += "#" + ShortcutTag + shortcut;
    return spec;
}
