/*
 * Scales a logo to the label's size at the time of the call; a later resize needs another call.
 */
#include "LibGui/qt/hvlogofitqt.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

void fit_logo(QLabel* label, const std::string& logo) {
    const int side = std::clamp(std::min(label->width(), label->height()), 10, 256);
    label->setPixmap(QPixmap(QString::fromStdString(logo))
                         .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
