#ifndef REPEATFORMTESTSUPPORT_H
#define REPEATFORMTESTSUPPORT_H

#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/dateset/hvdatesetentry.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/datepicktestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvrepeattest {

// The owner of a rule: its capabilities (offset mode and the no-times flag)
// and, when asked, two named work-day lists.
class TestConfig : public HVRepeatConfig {
public:
    explicit TestConfig(int mode = 1, bool noTimes = false, bool lists = false, const std::string& second = "Shop")
        : m_capabilities(HVDateRepeat::make_capabilities(mode, noTimes ? 1 : 0)), m_lists(lists), m_second(second) {}
    int default_capabilities() const override { return m_capabilities; }
    bool has_work_day_lists() const override { return m_lists; }
    HVIdString work_day_list_id() const override {
        HVIdString names;
        if (m_lists) {
            names.add(HVId(1, -1, -1), "Office");
            names.add(HVId(2, -1, -1), m_second);
        }
        return names;
    }

private:
    int m_capabilities;
    bool m_lists;
    std::string m_second;
};

// A rule of the type with the capabilities of the configuration.
inline HVDateRepeat make_rule(int type, TestConfig& config) {
    HVDateRepeat rule;
    rule.configure(&config);
    rule.set_type(type);
    return rule;
}

// Every stored field of two rules, compared one by one.
inline void expect_same_rule(const HVDateRepeat& a, const HVDateRepeat& b, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(a.type(), b.type());
    EXPECT_EQ(a.interval(), b.interval());
    EXPECT_EQ(a.days(), b.days());
    EXPECT_EQ(a.times(), b.times());
    EXPECT_EQ(a.dates(), b.dates());
    EXPECT_EQ(a.write_text(), b.write_text());
    EXPECT_EQ(a.offset(), b.offset());
    EXPECT_EQ(a.begin(), b.begin());
    EXPECT_EQ(a.end(), b.end());
    EXPECT_EQ(a.exclusions(), b.exclusions());
    EXPECT_EQ(a.expression(), b.expression());
    EXPECT_EQ(a.offset_expression(), b.offset_expression());
    EXPECT_EQ(a.capabilities(), b.capabilities());
    for (int bit = 0; bit <= 5; ++bit) EXPECT_EQ(a.is_fixed(bit), b.is_fixed(bit)) << "fixed bit " << bit;
    int modeA = 0, listA = 0, modeB = 0, listB = 0;
    a.work_rule(&modeA, &listA);
    b.work_rule(&modeB, &listB);
    EXPECT_EQ(modeA, modeB);
    EXPECT_EQ(listA, listB);
}

// A shown form in a window, "now" fixed, the locale restored afterwards.
class RepeatFormTest : public hvguitest::PickerTest {
public:
    RepeatFormTest() : form(new HVDateRepeatFormQt(&window)) {
        window.resize(520, 640);
        form->setGeometry(0, 0, 520, 640);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Shortcuts (Esc on "Done", Return on the add button) need the active window.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class T>
    T* child(const char* name) const {
        T* widget = form->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    HVLineEditQt* edit(const char* name) const { return child<HVLineEditQt>(name); }
    std::string text(const char* name) const { return edit(name)->get_text(); }
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }
    QWidget* current_page() const { return child<QStackedWidget>("stackedWidget")->currentWidget(); }
    std::string page_name() const { return current_page()->objectName().toStdString(); }

    void load(const HVDateRepeat& rule, HVRepeatConfig* config = nullptr, const HVDateSlot& slot = HVDateSlot()) {
        ASSERT_EQ(form->set_repeat(rule, config, slot, false), HVErrC_ok);
    }
    // A radio button answers clicks on its indicator and text only: near its left end.
    static void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        const QPoint point = qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    }
    void click(const char* name) const { click(child<QAbstractButton>(name)); }
    // The inline button inside a summary edit.
    void expand(const char* name) const {
        auto* button = qobject_cast<QAbstractButton*>(edit(name)->inline_widget());
        ASSERT_NE(button, nullptr) << name;
        click(button);
    }
    // Replaces the text of an edit as the user types it.
    void type_into(const char* name, const std::string& value) const {
        HVLineEditQt* field = edit(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromStdString(value));
    }
    // The type chosen with the arrow keys in the closed combo, one step at a time.
    void choose_type(int type) const {
        auto* combo = child<HVComboBoxQt>("repeatCombo");
        combo->setFocus();
        while (combo->currentIndex() != type) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, combo->currentIndex() < type ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(combo->currentIndex(), before);
        }
        ASSERT_EQ(combo->current_id().m_id, type);
    }
    // The ids of the rows of a list, in order.
    static std::vector<int> row_ids(const HVTreeWidgetQt* list) {
        std::vector<int> ids;
        for (int i = 0; i < list->topLevelItemCount(); ++i) ids.push_back(list->item_id(list->topLevelItem(i)).m_id);
        return ids;
    }
    static std::vector<std::string> column_texts(const HVTreeWidgetQt* list, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    // A key as the user presses it; a button's shortcut clicks it a moment later.
    bool key_to_page(QWidget* target, Qt::Key key, const std::string& page) const {
        QTest::keyClick(target, key);
        return QTest::qWaitFor([&] { return page_name() == page; }, hvtest::kEventWaitMs);
    }
    // Clicks the tick column of a row.
    static void tick(HVTreeWidgetQt* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        const int x = list->header()->sectionViewportPosition(0) + list->columnWidth(0) / 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, rect.center().y()));
    }

    QWidget window;
    HVDateRepeatFormQt* form;
};

// An answer for the date picker: it sends the text, as its Ok or its blank
// button does, and closes; the text arrives queued.
inline hvguitest::ModalAnswerer::Answer pick_text(const std::string& value, bool* editTime = nullptr) {
    return [value, editTime](QWidget* modal) {
        auto* picker = qobject_cast<HVDateTimeSelectQt*>(modal);
        ASSERT_NE(picker, nullptr);
        if (editTime) *editTime = picker->edit_time();
        emit picker->datestr_selected(value);
        picker->reject();
    };
}

// Delivers the queued picker texts.
inline void deliver() { QCoreApplication::processEvents(); }

}  // namespace hvrepeattest

#endif
