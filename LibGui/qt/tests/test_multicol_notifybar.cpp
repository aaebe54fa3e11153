// The notification strip: one row without the expand button, several with
// it, expanded up to half its window, hidden when empty.
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A window of 400 pixels with the strip at its top.
class NotifyBar : public ::testing::Test {
protected:
    NotifyBar() : m_bar(new HVNotifyBarQt(&m_window)) {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_bar);
        layout->addStretch();
        m_window.resize(600, 400);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void fill(int count) {
        HVTreeWidgetQt* list = m_bar->notify_list();
        list->begin_fill();
        for (int i = 0; i < count; ++i) list->add_item(HVId(i, -1, -1), "Reminder " + std::to_string(i));
        list->end_fill();
        m_bar->update_display();
    }
    int row_height() const {
        HVTreeWidgetQt* list = m_bar->notify_list();
        return list->visualItemRect(list->topLevelItem(0)).height();
    }
    int list_height() const { return m_bar->notify_list()->height(); }
    bool expand_shown() const { return m_bar->expand_button()->isVisible(); }
    bool shows_icon(const char* path) const {
        return m_bar->expand_button()->icon().pixmap(24, 24).toImage() == QIcon(path).pixmap(24, 24).toImage();
    }

    QWidget m_window;
    HVNotifyBarQt* m_bar;
};

}  // namespace

TEST_F(NotifyBar, OneNotificationShowsWithoutTheExpandButton) {
    fill(1);
    EXPECT_TRUE(m_bar->isVisible());
    EXPECT_FALSE(expand_shown());
    EXPECT_GT(row_height(), 0);
    EXPECT_EQ(list_height(), row_height());
    EXPECT_EQ(m_bar->styleSheet(), "background: white;");
}

TEST_F(NotifyBar, ExpandingShowsAllRowsAndCollapsingTheFirst) {
    fill(2);
    EXPECT_TRUE(expand_shown());
    EXPECT_EQ(list_height(), row_height());
    EXPECT_TRUE(shows_icon(":/LibGui/images/32/Grow.png"));
    QTest::mouseClick(m_bar->expand_button(), Qt::LeftButton);
    EXPECT_TRUE(m_bar->is_expanded());
    EXPECT_EQ(list_height(), std::min(m_bar->notify_list()->content_height(), m_window.height() / 2));
    EXPECT_GT(list_height(), row_height());
    EXPECT_TRUE(shows_icon(":/LibGui/images/32/Collapse.png"));
    QTest::mouseClick(m_bar->expand_button(), Qt::LeftButton);
    EXPECT_FALSE(m_bar->is_expanded());
    EXPECT_EQ(list_height(), row_height());
}

// Whenever the button shows, its icon is the one for the state, however the
// state was reached: toggled while shown, while the strip was empty, or
// redrawn several times between.
TEST_F(NotifyBar, TheExpandIconFollowsTheStateThroughRedrawsAndToggles) {
    const struct {
        std::vector<int> steps;  // a count of rows to fill, or -1 for a toggle
        bool expanded;
    } cases[] = {
        {{2, 2, 2}, false},
        {{2, -1, 2, 2}, true},
        {{2, -1, -1, 2}, false},
        {{0, -1, 3}, true},
        {{2, 0, -1, 0, -1, -1, 2}, true},
    };
    for (const auto& c : cases) {
        if (m_bar->is_expanded()) m_bar->collapsed();
        std::ostringstream label;
        for (const int step : c.steps) {
            label << step << " ";
            if (step < 0)
                m_bar->collapsed();
            else
                fill(step);
        }
        ASSERT_EQ(m_bar->is_expanded(), c.expanded) << label.str();
        ASSERT_TRUE(expand_shown()) << label.str();
        EXPECT_TRUE(shows_icon(c.expanded ? ":/LibGui/images/32/Collapse.png" : ":/LibGui/images/32/Grow.png"))
            << label.str();
    }
}

TEST_F(NotifyBar, ExpandedItTakesAtMostHalfTheWindow) {
    fill(60);
    QTest::mouseClick(m_bar->expand_button(), Qt::LeftButton);
    EXPECT_GT(m_bar->notify_list()->content_height(), m_window.height() / 2);
    EXPECT_EQ(list_height(), m_window.height() / 2);
}

TEST_F(NotifyBar, AnEmptyListHidesTheBar) {
    fill(2);
    fill(0);
    EXPECT_FALSE(m_bar->isVisible());
    EXPECT_EQ(m_bar->styleSheet(), "background: white;");
    fill(1);
    EXPECT_TRUE(m_bar->isVisible());
}

TEST_F(NotifyBar, TheBarIsBuiltAsItsFormSays) {
    HVNotifyBarQt bar(nullptr);
    EXPECT_EQ(bar.objectName(), "HVNotifyBarQt");
    EXPECT_EQ(bar.notify_list()->objectName(), "notifyList");
    EXPECT_EQ(bar.notify_list()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(bar.notify_list()->indentation(), 0);
    EXPECT_TRUE(bar.notify_list()->isHeaderHidden());
    EXPECT_NE(bar.findChild<QPushButton*>("warningIcon"), nullptr);
    std::ostringstream out;
    bar.dump(out, 0);
    EXPECT_NE(out.str().find("HVNotifyBarQt"), std::string::npos);
    EXPECT_NE(out.str().find("expanded"), std::string::npos);
}

namespace {

// Counts the style changes a widget is told of.
class StyleChanges : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++m_count;
        return false;
    }
    int m_count = 0;
};

// Every pass redraws the strip: a redraw that finds its white sheet in place
// restyles nothing, and the strip ends as a first redraw leaves it.
TEST_F(NotifyBar, ARedrawKeepsTheSheetItFindsInPlace) {
    fill(2);
    const int height = list_height();
    StyleChanges changes;
    m_bar->installEventFilter(&changes);
    for (int i = 0; i < 3; ++i) fill(2);
    EXPECT_EQ(changes.m_count, 0);
    EXPECT_EQ(m_bar->styleSheet(), "background: white;");
    EXPECT_EQ(list_height(), height);
    EXPECT_TRUE(m_bar->isVisible());
    EXPECT_TRUE(expand_shown());
}

}  // namespace
