#ifndef TYPEEDITTESTSUPPORT_H
#define TYPEEDITTESTSUPPORT_H

#include "LibGui/qt/hvbuttonboxqt.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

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

// Runs the steps out of the answering poll, so that dialogs they open are
// answered by the answers that follow.
inline hvguitest::ModalAnswerer::Answer deferred(const std::function<void(QWidget*)>& steps) {
    return [steps](QWidget* modal) {
        QPointer<QWidget> dialog(modal);
        QTimer::singleShot(0, modal, [dialog, steps] {
            if (dialog) steps(dialog);
        });
    };
}

// The button of the box whose tool tip starts with this text (icon buttons
// have no text; the box adds the shortcut on a line of its own).
inline QPushButton* tip_button(QWidget* dialog, const QString& tip, const char* box = "buttonBox") {
    auto* buttons = dialog->findChild<HVButtonBoxQt*>(box);
    if (buttons)
        for (QPushButton* button : buttons->findChildren<QPushButton*>())
            if (button->toolTip().split('\n').first() == tip) return button;
    ADD_FAILURE() << "no button with tip " << tip.toStdString();
    return nullptr;
}

inline void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace hvtypeedittest

#endif
