#ifndef HVLOGOFITQT_H
#define HVLOGOFITQT_H

#include <string>

class QLabel;

// Shows the logo image square in the label, as large as the label's smaller
// side allows but between 10 and 256 pixels.
void fit_logo(QLabel* label, const std::string& logo);

#endif
