#ifndef PERSONSTESTSUPPORT_H
#define PERSONSTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace personstest {

// Clicks the button of that text in the named button box of a modal window.
inline void press(QWidget* modal, const char* boxName, const QString& text) {
    auto* box = modal->findChild<HVButtonBoxQt*>(boxName);
    ASSERT_NE(box, nullptr);
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

}  // namespace personstest

#endif
