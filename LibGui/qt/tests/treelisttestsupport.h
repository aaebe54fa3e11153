#ifndef TREELISTTESTSUPPORT_H
#define TREELISTTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hvguitest {

// A shown window holding one list of three columns.
struct TreeList : ::testing::Test {
    QWidget window;
    HVTreeWidgetQt* list;

    TreeList() : list(new HVTreeWidgetQt(&window)) {
        window.setGeometry(100, 100, 600, 500);
        list->setGeometry(0, 0, 600, 500);
        list->setColumnCount(3);
        list->setHeaderLabels({"Tick", "Name", "Note"});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Rows with the ids 1 .. count, named "row <id>", as a window refills.
    void fill(int count) {
        list->begin_fill();
        for (int id = 1; id <= count; ++id) list->add_item(HVId(id, -1, -1), "", "row " + std::to_string(id), "n");
        list->end_fill();
    }

    QTreeWidgetItem* row(int index) const { return list->topLevelItem(index); }

    // The middle of a row's cell in the viewport.
    QPoint cell_point(QTreeWidgetItem* item, int column) const {
        const QRect rect = list->visualItemRect(item);
        const int x = list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2;
        return QPoint(x, rect.center().y());
    }

    void click(QTreeWidgetItem* item, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell_point(item, column));
    }
};

// Counts every signal of the list's own table at once.
class ListSignals {
public:
    explicit ListSignals(HVTreeWidgetQt* list) {
        const char* signatures[] = {SIGNAL(idSelected()),        SIGNAL(displaySelected()),
                                    SIGNAL(idActivated(HVId)),   SIGNAL(idColSelected(int)),
                                    SIGNAL(swipe_left()),        SIGNAL(swipe_right()),
                                    SIGNAL(delete_item()),       SIGNAL(edit_item()),
                                    SIGNAL(ellipsis_item()),
                                    SIGNAL(mode_changed()),      SIGNAL(tick_changed()),
                                    SIGNAL(id_ticked(HVId,bool))};
        for (const char* signature : signatures) m_spies.emplace_back(new QSignalSpy(list, signature));
        // A spy cannot hold a reference argument.
        QObject::connect(list, &HVTreeWidgetQt::menu_item, [this](QMenu&) { ++m_menus; });
    }
    int total() const {
        int count = m_menus;
        for (const auto& spy : m_spies) count += spy->count();
        return count;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    int m_menus = 0;
};

// Whether an icon shows the resource image (compared as pixels).
inline bool shows_image(const QIcon& icon, const char* path) {
    const QImage expected = QIcon(path).pixmap(16, 16).toImage();
    return !icon.isNull() && !expected.isNull() && icon.pixmap(16, 16).toImage() == expected;
}

inline std::vector<int> id_numbers(const HVIdList& ids) {
    return ids.ids();
}

}  // namespace hvguitest

#endif
