#ifndef HVTREEWIDGETQT_H
#define HVTREEWIDGETQT_H

#include "LibGui/base/hvcolumnspec.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/widget/hvlistmenuqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtreeidindex.h"
#include "LibObject/object/hvidlist.h"

#include <QTimer>
#include <QTreeWidget>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QEvent;
class QKeyEvent;
class QMenu;
class HVButtonBoxQt;
class HVIdString;
class HVSwipeGesture;

// The list in which windows show records. Every row carries the id of its
// record (column 0, Qt::UserRole), so windows talk to the list in ids. A
// window refills it wholesale between begin_fill and end_fill; selection,
// expansion, ticks, sort and scroll positions survive the refill. Modes: 0
// plain, 1 multiple selection, 2 check list (both with a tick column).
class HVTreeWidgetQt : public QTreeWidget, public HVGestureHandlerQt {
    Q_OBJECT

public:
    explicit HVTreeWidgetQt(QWidget* parent);
    ~HVTreeWidgetQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;

    // Emits nothing; mode 0 empties the ticked ids.
    void set_mode(int mode, int column);
    int mode() const { return m_mode; }
    int mode_column() const { return m_modeColumn; }
    void enable_list_menu(bool del, bool edit, bool ellipsis);
    // The context menu offers to write the list to a CSV file (export_csv).
    void offer_csv_export();
    int add_selection_buttons(HVButtonBoxQt* box);
    // Kinetic scrolling and thin bars; only under the touch layout.
    static void set_touch_scroll_style(QAbstractItemView* view);

    int begin_fill();
    int end_fill();
    // Texts for columns the list does not have are dropped. A text that
    // starts with ":" and holds ".png" shows as that resource image.
    QTreeWidgetItem* add_item(const HVId& id, const std::string& text0, const std::string& text1 = std::string(),
                              const std::string& text2 = std::string(), const std::string& text3 = std::string(),
                              const std::string& text4 = std::string(), const std::string& text5 = std::string(),
                              const std::string& text6 = std::string(), const std::string& text7 = std::string(),
                              const std::string& text8 = std::string());
    QTreeWidgetItem* add_item_selected(const HVId& id, bool selected, const std::string& text0,
                                       const std::string& text1 = std::string(),
                                       const std::string& text2 = std::string(),
                                       const std::string& text3 = std::string(),
                                       const std::string& text4 = std::string(),
                                       const std::string& text5 = std::string(),
                                       const std::string& text6 = std::string(),
                                       const std::string& text7 = std::string(),
                                       const std::string& text8 = std::string());
    QTreeWidgetItem* add_child_item(QTreeWidgetItem* parent, const HVId& id, const std::string& text0,
                                    const std::string& text1 = std::string(),
                                    const std::string& text2 = std::string(),
                                    const std::string& text3 = std::string(),
                                    const std::string& text4 = std::string(),
                                    const std::string& text5 = std::string(),
                                    const std::string& text6 = std::string(),
                                    const std::string& text7 = std::string(),
                                    const std::string& text8 = std::string());
    // A top-level row built outside the list during a refill: its rows go under
    // it with add_child_item, and add_branch puts it into the list with all of
    // them in one step, add_branches many such rows in their order. A row
    // added to the list on its own costs the list a notice for the row and for
    // each of its cells.
    QTreeWidgetItem* new_branch(const HVId& id, const std::string& text0, const std::string& text1 = std::string(),
                                const std::string& text2 = std::string(), const std::string& text3 = std::string(),
                                const std::string& text4 = std::string(), const std::string& text5 = std::string(),
                                const std::string& text6 = std::string(), const std::string& text7 = std::string(),
                                const std::string& text8 = std::string());
    // A row under a row built with new_branch, its texts made already: each
    // goes into its column as it is (never read as a resource image).
    QTreeWidgetItem* add_child_texts(QTreeWidgetItem* parent, const HVId& id, const std::vector<QString>& texts);
    void add_branch(QTreeWidgetItem* row);
    void add_branches(const QList<QTreeWidgetItem*>& rows);
    int fill_from_id_names(const HVIdString& names);

    HVId item_id(QTreeWidgetItem* row) const;
    HVIdList top_level_ids() const;
    // Depth first: each row followed by its descendants.
    std::vector<QTreeWidgetItem*> all_items() const;
    QTreeWidgetItem* find_item(const HVId& id) const;
    int content_height() const;

    // The ticked ids stay.
    void clear_selection();
    void record_selection();
    void set_tick_icon(QTreeWidgetItem* row, const HVId& id);
    void refresh_ticks();
    void update_selection_buttons();
    // One id per number (sequence and group -1), then every tick icon again.
    void set_selected_ids(const std::vector<int>& ids);

    int fit_columns();
    int export_csv();
    // Asks for a file and hands it to the list's confirm_export_csv(string),
    // which tree and table lists both have.
    static int export_csv(QWidget* list);
    int csv_depth(QTreeWidgetItem* row) const;
    // A leaf's line has depth fields for the names of its branch, empty ones
    // past its own, so that each value stands under its heading.
    int write_csv_rows(QTreeWidgetItem* row, std::ostream& out, std::vector<std::string>& path, int depth) const;

    QAbstractButton* multiselect_button() const { return m_multiSelectButton; }
    QAbstractButton* selectcancel_button() const { return m_cancelButton; }
    QAbstractButton* selectall_button() const { return m_selectAllButton; }

    // Read (and set) directly by the windows.
    HVIdList m_selectedIds;
    HVIdList m_previousIds;
    HVIdList m_expandedIds;
    HVIdList m_tickedIds;
    HVColumnSpec m_columnSpec;

signals:
    void idSelected();
    void displaySelected();
    void idActivated(HVId id);
    void idColSelected(int column);
    void swipe_left();
    void swipe_right();
    void delete_item();
    void edit_item();
    void ellipsis_item();
    void menu_item(QMenu& menu);
    void mode_changed();
    void tick_changed();
    void id_ticked(HVId id, bool ticked);

public slots:
    void item_clicked(QTreeWidgetItem* row, int column);
    void item_activated(QTreeWidgetItem* row);
    void item_expanded(QTreeWidgetItem* row);
    void item_collapsed(QTreeWidgetItem* row);
    void context_requested(QPoint position);
    void delete_pressed();
    void edit_pressed();
    void ellipsis_pressed();
    void multiselect_pressed();
    void selectall_pressed();
    void selectcancel_pressed();
    void selection_changed();
    void confirm_export_csv(string fileName);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void enable_context_menu();
    void csv_export_selected();
    QTreeWidgetItem* fill_item(QTreeWidgetItem* row, const HVId& id, bool selected, const std::string* texts[9]);
    // What every added row gets before its texts and after them.
    void begin_row(QTreeWidgetItem* row, const HVId& id, bool selected);
    QTreeWidgetItem* end_row(QTreeWidgetItem* row, const HVId& id);
    bool selected_when_refilled(const HVId& id);
    void expand_when_refilled(QTreeWidgetItem* row, const HVId& id);
    void select_rows(const std::vector<QTreeWidgetItem*>& rows);
    void select_filled_rows();
    void set_cell(QTreeWidgetItem* row, int column, const std::string& text);
    void enter_multiple_selection();
    void tick_multiple_rows(QTreeWidgetItem* clicked);
    void tick_clicked_row(QTreeWidgetItem* row);
    // The row's id ticked or unticked, and its icon.
    void apply_tick(QTreeWidgetItem* row, bool ticked);
    // Both ends and every row between them, in all_items order.
    void apply_tick_range(QTreeWidgetItem* first, QTreeWidgetItem* second, bool ticked);
    void forget_ticked_rows();
    const char* tick_icon(bool ticked) const;
    void show_tick(QTreeWidgetItem* row, bool ticked);
    void fit_heights(bool& tooTall, int extra, int& minHeight, int& maxHeight);
    std::vector<int> content_widths() const;
    int content_height_to(int limit) const;
    int subtree_height(QTreeWidgetItem* row, int limit) const;
    // True when all rows measure alike; then Qt measures only the first.
    bool rows_alike();
    void rows_changed();
    int csv_list_depth() const;
    std::string csv_header_line(int depth) const;

    // The row menu, made when the window first offers one.
    HVListMenuQt& list_menu();

    std::unique_ptr<HVListMenuQt> m_listMenu;
    int m_mode;
    int m_modeColumn;
    bool m_allTicked;
    QTreeWidgetItem* m_lastTicked;
    QTreeWidgetItem* m_previousTicked;
    QAbstractButton* m_multiSelectButton;
    QAbstractButton* m_cancelButton;
    QAbstractButton* m_selectAllButton;
    QTimer m_scrollTimer;
    int m_keptHorizontal;
    int m_keptVertical;
    int m_keptSortColumn;
    Qt::SortOrder m_keptSortOrder;
    // The selected and expanded ids of the refill under way.
    HVTreeIdIndex m_selectedIndex;
    HVTreeIdIndex m_expandedIndex;
    // Sorting was on when the refill began; it is off until end_fill.
    bool m_fillSorting;
    // Whether the view repainted before the refill; it does not during it.
    bool m_fillUpdates;
    // Between begin_fill and end_fill: the rows to select once all are added.
    bool m_filling;
    std::vector<QTreeWidgetItem*> m_fillSelected;
};

#endif
