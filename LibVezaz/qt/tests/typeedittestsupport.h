#ifndef TYPEEDITTESTSUPPORT_H
#define TYPEEDITTESTSUPPORT_H

#include "LibGui/qt/hvbuttonboxqt.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace hvtypeedittest {

// The button of the dialog's button box with this text.
inline QPushButton* box_button(QWidget* dialog, const QString& text, const char* box = "buttonBox") {
    auto* buttons = dialog->findChild<HVButtonBoxQt*>(box);
    if (buttons)
        for (QPushButton* button : buttons->findChildren<QPushButton*>())
            if (button->text() == text) return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

inline void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers that press the box's Ok or Cancel.
inline hvguitest::ModalAnswerer::Answer press(const QString& text) {
    return [text](QWidget* dialog) { click(box_button(dialog, text)); };
}

inline void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace hvtypeedittest

#endif
