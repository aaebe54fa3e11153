#ifndef CALPAGESTESTSUPPORT_H
#define CALPAGESTESTSUPPORT_H

// The calorie settings pages, each in a real widget container over the calorie
// world, driven with clicks and keys.
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calpages {

using inputedit::type_into;

// The user's week: its first day (0 Sunday) and, Sunday first, its day names.
inline HVFixedLocaleSource user_week(int firstDay, const std::vector<std::string>& longNames) {
    HVFixedLocaleSource source;
    source.set_first_day_of_week(firstDay);
    source.set_weekday_names({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, longNames);
    return source;
}

inline std::vector<std::string> english_days() {
    return {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}

// Clicks the row's tick box when its tick is not yet as wanted.
inline void tick(HVSelectListQt* list, int row, bool on) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    if (list->m_tickedIds.contains(list->item_id(item)) == on) return;
    const QRect cell = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, cell.center().y()));
    ASSERT_EQ(list->m_tickedIds.contains(list->item_id(item)), on);
}

// Clicks a check box or radio on its indicator, as a user does: a button laid out
// wider than its text takes no click in the empty part.
inline void click_box(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

inline std::vector<std::string> row_texts(const QTreeWidget* list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.push_back(list->topLevelItem(row)->text(1).toStdString());
    return texts;
}

// The row of the id, -1 when the list has none.
inline int row_of(HVSelectListQt* list, int id) {
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->item_id(list->topLevelItem(row)).m_id == id) return row;
    return -1;
}

inline bool ticked(const HVSelectListQt* list, int id) { return list->m_tickedIds.contains_id(id, -1, -1); }

// A target's categories and mode as one text: "+" counts the listed ones, "-" all but them.
inline std::string categories(const HVDCalTarget* target) {
    std::string text = target->exclude_mode() ? "-" : "+";
    for (const std::string& category : target->categories()) text += "[" + category + "]";
    return text;
}

// The calorie world and a container that holds the page under test. The page is
// shown and drawn as its opener shows it; Ok and Cancel are the container's buttons.
class PageTest : public ::testing::Test {
protected:
    explicit PageTest(int firstDay = 1, const std::vector<std::string>& days = english_days())
        : m_settings("calpages"), m_locale(user_week(firstDay, days)), world(1) {}
    ~PageTest() override {
        delete m_container.data();
        hvtypeedittest::flush_deletes();
    }

    HVCalMgr& manager() { return world.manager(); }

    template <class Page>
    Page* host(Page* page, const char* title) {
        m_container = new HVWidgetContainerQt(nullptr);
        m_container->set_page(title, page, false);
        page->set_container(true, m_container);
        page->set_vezaz(&world.vezaz());
        m_container->resize(500, 800);
        m_container->show();
        EXPECT_EQ(m_container->update_display(), 0);
        return page;
    }
    void press(const char* button) {
        hvtypeedittest::click(hvtypeedittest::box_button(m_container, button));
        hvtypeedittest::flush_deletes();
    }
    // The target of the value, made (counting exercise only) when the world has none.
    HVDCalTarget* target_of(int valueId, const char* name) {
        if (manager().target_for_value(valueId) == nullptr) {
            EXPECT_EQ(manager().add_default_target(name, false, valueId, 600, std::string(), false), 0);
        }
        return manager().target_for_value(valueId);
    }

    hvguitest::WindowSettings m_settings;
    DateTestLocale m_locale;
    calworld::CalWorld world;
    QPointer<HVWidgetContainerQt> m_container;
};

}  // namespace calpages

#endif
