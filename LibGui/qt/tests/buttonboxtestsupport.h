#ifndef BUTTONBOXTESTSUPPORT_H
#define BUTTONBOXTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include <QBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace hvguitest {

// What the bar's button row holds, left to right: "|" for a stretch, else the
// widget's object name.
inline std::vector<std::string> row_of(const HVButtonBoxQt& bar) {
    std::vector<std::string> row;
    QBoxLayout* layout = bar.button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        row.push_back(item->spacerItem() ? "|" : item->widget()->objectName().toStdString());
    }
    return row;
}

}  // namespace hvguitest

#endif
