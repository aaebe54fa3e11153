#ifndef TYPEEDITTESTSUPPORT_H
#define TYPEEDITTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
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

// Once a nested dialog closes, the answering poll may still meet the dialog
// below it (due timers run before the nested loop returns): that meeting
// needs no answer, the steps under way go on with it.
inline hvguitest::ModalAnswerer::Answer outer_seen_again() {
    return [](QWidget*) {};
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
