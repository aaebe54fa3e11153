#ifndef FORMITEMTESTSUPPORT_H
#define FORMITEMTESTSUPPORT_H

#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <string>

namespace hvguitest {

// A host widget with a grid, as a form gives its items, and the signals of
// the item under test recorded.
class FormItemTest : public DialogTest {
protected:
    FormItemTest() : m_grid(new QGridLayout(&m_host)) {}
    // The item's widgets made or refreshed in row 0, labels beside fields.
    int build(HVFormItemQt& item, int row = 0, int mode = 2) {
        return item.create_editor(&m_host, &m_host, m_grid, row, mode);
    }
    // Records both change signals of the item.
    void listen(HVFormItemQt& item) {
        m_values.reset(new QSignalSpy(&item, &HVFormItemQt::value_changed));
        m_ids.reset(new QSignalSpy(&item, &HVFormItemQt::id_changed));
    }
    // The grid cell of a widget as "row,column", "absent" when it is not in the grid.
    std::string cell(QWidget* widget) const {
        const int index = m_grid->indexOf(widget);
        if (index < 0) return "absent";
        int row = 0, column = 0, rows = 0, columns = 0;
        m_grid->getItemPosition(index, &row, &column, &rows, &columns);
        return std::to_string(row) + "," + std::to_string(column);
    }

    QWidget m_host;
    QGridLayout* m_grid;
    std::unique_ptr<QSignalSpy> m_values;
    std::unique_ptr<QSignalSpy> m_ids;
};

}  // namespace hvguitest

#endif
