#ifndef HVDIALOGPARTSQT_H
#define HVDIALOGPARTSQT_H

#include <string>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;
class HVButtonBoxQt;

// Pieces the framework's own dialogs are built from.

// A named frame with a styled, raised panel.
QFrame* new_raised_frame(QWidget* parent, const char* name);
// A named button bar with a styled, raised panel.
HVButtonBoxQt* new_raised_button_box(QWidget* parent, const char* name);

// A vertical layout on the parent without spacing or margins; named unless
// the name is empty.
QVBoxLayout* new_tight_layout(QWidget* parent, const char* name);

// Shows the logo image square in the label, as large as the label's smaller
// side allows but between 10 and 256 pixels.
void fit_logo(QLabel* label, const std::string& logo);

#endif
