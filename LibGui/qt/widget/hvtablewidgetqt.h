#ifndef HVTABLEWIDGETQT_H
#define HVTABLEWIDGETQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/base/hvcolumnspec.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtreeidindex.h"
#include "LibObject/object/hvidlist.h"

#include <QFont>
#include <QItemSelection>
#include <QTableWidget>
#include <QTimer>

#include <iosfwd>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QTableWidgetItem;
class HVTable;
class HVFitDelegateQt;

// The grid in which windows show presentation tables. Every item carries
// the id of its record (Qt::UserRole); line-edit cells carry it in their
// "ID" property with their "Row" and "Col". A refill between begin_fill and
// end_fill keeps the selection, the current cell, the scroll positions and
// the sort order. A load of a table that differs from the last load only in
// some cells or column headers, into a table that still shows that load as it
// left it, sets those entries alone and measures only their columns again:
// what is then shown is what a full load shows.
class HVTableWidgetQt : public QTableWidget, public HVGestureHandlerQt {
    Q_OBJECT

public:
    explicit HVTableWidgetQt(QWidget* parent);
    ~HVTableWidgetQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int load_table(const HVTable& table, const HVIdList& selected, bool readOnly, bool selectable);
    int begin_fill();
    int end_fill();
    int fit_columns();
    // A refill with the content of the last one, made without refilling: when
    // the table still shows its last fill as that fill left it (no item has
    // changed, nothing was resized or scrolled, no cell is being edited, and
    // the fit then changed nothing), the selection is taken and widened as a refill would and true
    // is returned; otherwise nothing is done. Cell widgets set outside a fill
    // are not watched.
    bool keep_last_fill();
    // A refill of some entries alone, for a table that still shows its last
    // fill (as keep_last_fill asks) and sorts nothing: false, with nothing
    // done, when it does not apply. Then replace_cell for each entry that
    // differs (row -1 a column header) and end_cell_update, which take the
    // selection, the current cell and the fit as a refill takes them, the
    // changed columns measured again. Cell widgets stay.
    bool begin_cell_update();
    void replace_cell(int row, int column, const HVTableEntry& entry, bool readOnly, bool selectable);
    int end_cell_update();
    int content_height() const;
    // Row -1 is a column header, column -1 a row header.
    QTableWidgetItem* set_cell(int row, int column, const HVTableEntry& entry, bool readOnly, bool selectable);
    QWidget* add_edit_cell(int row, int column, const HVId& id, const std::string& text, bool displayOnly);
    // Never overwrites the cell the user is working in.
    void set_cell_text(int row, int column, const std::string& text);
    void edit_cell(int row, int column);
    // The unset id when the cell has neither an item nor a line edit.
    HVId cell_id(int row, int column) const;
    std::string cell_text(int row, int column) const;
    HVId item_id(QTableWidgetItem* item) const;
    // Only the touch layout scrolls kinetically; false on the desktop.
    bool is_scrolling() const;
    // True (the default): Return and Enter go on to the parent as well.
    void set_pass_enter(bool pass);
    bool pass_enter() const { return m_passEnter; }

    HVIdList m_selectedIds;
    HVId m_currentCell;
    HVColumnSpec m_colSpec;

signals:
    void enterPressed(int row, int column);
    void text_changed(int row, int column, HVId id, string text);

public slots:
    void field_changed(QString text);
    void field_enter_pressed();
    void confirm_export_csv(string fileName);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // extra: the room taken by a scroll bar assumed, or 5.
    void fit_height(int extra, int& minHeight, int& maxHeight, bool& tooTall);
    void fit_widths(int extra, const std::vector<int>& actual, const std::vector<int>& contents,
                    std::vector<int>& widths, int& minWidth, int& maxWidth, bool& tooWide);
    // The content widths of the columns, measured again only for the columns
    // marked changed when the last measure is still that of every column.
    std::vector<int> content_widths(const std::vector<bool>* changed);
    int fit_to_contents(const std::vector<bool>* changed);
    // The selection gathered, the columns fitted (the changed ones measured
    // again, all when null), the scroll positions and sort order put back.
    int finish_fill(const std::vector<bool>* changed);
    // The widget still shows its last fill as the fill left it.
    bool holds_last_fill() const;
    // load_table's shortcut; false, with nothing done, when it does not apply.
    bool load_changed_entries(HVTable& source, const HVIdList& selected, bool readOnly, bool selectable);
    // Every selectable cell selected or made current as the kept cells say.
    void restore_kept_cells();
    QTableWidgetItem* make_item(const HVTableEntry& entry, bool readOnly, bool selectable) const;
    bool kept_selected(const HVId& id, int column) const;
    // During a fill the cells to select are gathered and selected at once.
    void select_cell(QTableWidgetItem* item);
    std::string csv_text() const;
    // What fit_columns reads and sets, and what a refill keeps.
    struct FitState {
        QSize size, minimum, maximum, frame, viewport;
        QFont font;
        bool visible;
        std::vector<int> widths, heights;
        int headerWidth, headerMaximum, horizontal, vertical, sortColumn, sortOrder;
        bool operator==(const FitState& other) const;
    };
    FitState fit_state() const;
    // The current cell and the ids of the selected cells, as a refill keeps them.
    void note_kept_cells();
    // A selectable cell of a fill selected or made current as the cells kept say.
    void restore_cell(QTableWidgetItem* item, const HVId& id, int column);
    // Selects together the cells that the fill gathered.
    void select_kept_cells();

    // m_selectedIds as looked up by every cell of a refill.
    HVTreeIdIndex m_selectedIndex;
    bool m_filling;
    QItemSelection m_fillSelection;
    QTimer m_scrollTimer;
    bool m_passEnter;
    int m_keptHorizontal;
    int m_keptVertical;
    int m_keptSortOrder;
    int m_keptSortColumn;
    FitState m_filledState;
    // Cleared by every change of the model; set by a fill whose fit changed nothing.
    bool m_fillHeld;
    // What the last fill loaded by load_table, with its flags; empty after
    // any other fill. Column headers, then row headers, then the cells row by row.
    std::vector<HVTableEntry> m_loaded;
    bool m_loadedReadOnly;
    bool m_loadedSelectable;
    // The content widths the last fit measured.
    std::vector<int> m_contentWidths;
    // The columns a cell update changed.
    std::vector<bool> m_changedColumns;
    // The item delegate, owned by the table.
    HVFitDelegateQt* m_fitDelegate;
};

#endif
