#ifndef HVQUERYRESULTQT_H
#define HVQUERYRESULTQT_H

#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibObject/object/hvidlist.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class HVTableWidgetQt;
class QHBoxLayout;

// A query result that shows itself: its owner fills the result part, then
// fill_table puts it into the table. The user's selection is kept as the
// selected rows (row, -1, -1) and the first record of each, and reported by
// three signals; the table can be written as a CSV file.
class HVQueryResultQt : public QWidget, public HVQueryResult {
    Q_OBJECT

public:
    explicit HVQueryResultQt(QWidget* parent);
    ~HVQueryResultQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    int fill_table();
    void select_ids(const HVIdList& ids);
    // An empty name asks for the file first.
    int export_csv(const std::string& fileName);

    HVIdList* id_selection() { return &m_idSelected; }
    HVIdList* row_selection() { return &m_rowSelected; }
    HVTableWidgetQt* table() const { return m_table; }

    HVQueryResultQt(const HVQueryResultQt&) = delete;
    HVQueryResultQt& operator=(const HVQueryResultQt&) = delete;

signals:
    void idSelected(HVId id);
    void rowSelected(int row);
    void idsSelected(HVIdList ids);

public slots:
    void confirm_export(string fileName);
    void on_table_itemSelectionChanged();

private:
    void setup_ui();
    int write_file(const std::string& fileName);

    QHBoxLayout* m_horizontalLayout;
    HVTableWidgetQt* m_table;
    HVIdList m_rowSelected;
    HVIdList m_idSelected;
};

#endif
