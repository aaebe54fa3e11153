#ifndef HVMESSAGEBOX_H
#define HVMESSAGEBOX_H

#include <iosfwd>
#include <string>

// What every message box shares, whatever the toolkit: the standard button
// specifications. A specification is a caption followed by "#"-separated
// markers ("Ok#Default", "No#Escape#Shortcut:n"); the answer a button gives is
// its whole specification.
class HVMessageBox {
public:
    HVMessageBox();
    virtual ~HVMessageBox();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    static std::string make_button_spec(const std::string& text, bool isDefault, bool isEscape,
                                        const std::string& toolTip, const std::string& shortcut);

    static const std::string ButtonOk;
    static const std::string ButtonCancel;
    static const std::string ButtonYes;
    static const std::string ButtonNo;
    static const std::string ButtonOne;
    static const std::string ButtonAll;
    static const std::string ButtonDelete;
    static const std::string ButtonSave;
    static const std::string ButtonQuit;
    static const std::string DetailsText;
    static const std::string DefaultTag;
    static const std::string EscapeTag;
    static const std::string TooltipTag;
    static const std::string ShortcutTag;
};

#endif
