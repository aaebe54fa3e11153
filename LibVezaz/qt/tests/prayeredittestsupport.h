/*
 * Drives the prayer page of an open entry editor from a test. A test hands on_page the work to do
 * on the page, and gets back an answer that a ModalAnswerer runs once the dialog is up: it finds
 * the page, acts on it, then clicks a bar button to end the dialog. PrayerData supplies the
 * database and the prayers such a dialog opens on.
 */
#ifndef PRAYEREDITTESTSUPPORT_H
#define PRAYEREDITTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayereditqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace prayeredit {

using hvguitest::ModalAnswerer;

// Null both for a window that is no entry editor, such as a message box, and for an editor whose
// prayer place holds no prayer page.
inline HVDPrayerEditQt* page_of(QWidget* modal) {
    auto* dialog = qobject_cast<HVDEntryEditQt*>(modal);
    if (dialog == nullptr) return nullptr;
    return qobject_cast<HVDPrayerEditQt*>(dialog->page(HVDEntryEditQt::PrayerPage));
}

// The bottom bar's button with that text or tool tip.
inline QPushButton* bar_button(QWidget* modal, const QString& text) {
    auto* box = modal->findChild<HVButtonBoxQt*>("buttonBox");
    if (box == nullptr) return nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text || button->toolTip() == text) return button;
    return nullptr;
}

// Replaces the field's whole text: Ctrl+A selects the old text, so the first key typed overwrites
// it. An empty text would send no key at all and leave the old text selected, hence the Delete.
inline void type_into(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Acts on the prayer page of the open dialog, then clicks the bar's button.
inline ModalAnswerer::Answer on_page(const std::function<void(HVDPrayerEditQt*)>& act, const QString& button) {
    // Both are captured by value, because the answer runs after on_page has returned.
    return [act, button](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        HVDPrayerEditQt* page = page_of(modal);
        ASSERT_NE(page, nullptr);
        act(page);
        QPushButton* close = bar_button(modal, button);
        ASSERT_NE(close, nullptr) << button.toStdString();
        QTest::mouseClick(close, Qt::LeftButton);
    };
}

// A database with one prayer type, and the prayers the tests open.
class PrayerData : public vzqt::VezazDB {
public:
    PrayerData() {
        m_type = add_prayer_type();
        if (m_type != nullptr) m_type->set_name("Family");
    }
    HVDPrayerType* type() const { return m_type; }
    HVDPrayerType* add_named_type(const std::string& name, double urgency) {
        HVDPrayerType* type = add_prayer_type();
        if (type == nullptr) return nullptr;
        type->set_name(name);
        type->edit_schedule().set_urgency(urgency);
        return type;
    }
    HVDPrayer* add_prayer(const std::string& summary, const std::string& details) {
        HVDPrayer* prayer = nullptr;
        // Null on an error status and also when no prayer was handed back, so a caller has one
        // thing to check.
        if (is_error(db()->prayer_mgr()->new_prayer(prayer, m_type->id())) || prayer == nullptr) return nullptr;
        prayer->set_summary(summary);
        prayer->set_text(details);
        return prayer;
    }

private:
    HVDPrayerType* m_type;
};

}  // namespace prayeredit

#endif
