#ifndef HVDIALOGPARTSQT_H
#define HVDIALOGPARTSQT_H

#include <string>

class QFrame;
class QHBoxLayout;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;
class HVButtonBoxQt;
class HVLineEditQt;

// Pieces the framework's own dialogs are built from.

// A named frame with a styled, raised panel.
QFrame* new_raised_frame(QWidget* parent, const char* name);
// A named button bar with a styled, raised panel.
HVButtonBoxQt* new_raised_button_box(QWidget* parent, const char* name);

// A vertical layout on the parent without spacing or margins; named unless
// the name is empty.
QVBoxLayout* new_tight_layout(QWidget* parent, const char* name);

// The translucent panel of a page laid over its window: the page's tight layout
// holds the frame "frame" (white at the given alpha), whose tight column starts
// with an expanding spacer and then holds the empty row "horizontalLayout" for
// the panel's content; the caller ends the column.
struct HVOverlayPanel {
    QFrame* frame;
    QVBoxLayout* column;
    QHBoxLayout* row;
};
HVOverlayPanel new_overlay_panel(QWidget* page, int alpha);

// The widget, given its object name.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A named line edit that asks the input method for the given kind of text.
HVLineEditQt* new_hinted_field(QWidget* parent, const char* name, int inputMethodHints);

// The first line of a text that is not blank, as plain text (a tool tip may
// be rich text); empty when there is none.
QString plain_first_line(const QString& text);

// Gives every control below the root that the keyboard reaches and that has
// no accessible name one a screen reader reads: the first line of its tool
// tip, else the text of the label that starts its row, else its placeholder,
// else (a panel, a scroll area) the title of its window.
void name_reachable_controls(QWidget* root);

// Shows the logo image square in the label, as large as the label's smaller
// side allows but between 10 and 256 pixels.
void fit_logo(QLabel* label, const std::string& logo);

#endif
