#ifndef HVDINPUTHISTORY_H
#define HVDINPUTHISTORY_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/widget/hvgraphqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVCalMgr;
class HVDCalTarget;
class HVDInput;
class HVDMeasurement;
class HVDRecord;
class HVMarkupTable;
class HVScrollAreaQt;
class HVSlotQt;
class HVTextBrowserQt;
class HVTreeWidgetQt;
class HVVezaz;
class QGraphicsView;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;

// The details and history of one record, food or exercise, or measurement:
// each value of the item shown beside the minimum, average and maximum of all
// records of the same food (or all measurements of the target), its rank with
// medals, and a time graph of the selected value. Previous and Next step
// through the history. Only ids are kept: the database window's pass and
// merges may replace records while the dialog is open, so every redraw looks
// them up again and drops those gone.
class HVDInputHistory : public HVDialogQt {
    Q_OBJECT

public:
    // Tree row ids of the two rows that are no target.
    static constexpr int kTimeRow = -1;
    static constexpr int kQuantityRow = -2;

    HVDInputHistory(HVVezaz* db, int id, QWidget* parent);
    ~HVDInputHistory() override;

    // Runs the dialog; takes the callback (null for none) and frees it once the
    // dialog has run.
    static int open(HVVezaz* db, int id, HVSlotQt* callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int shown_id() const { return m_id; }

    HVDInputHistory(const HVDInputHistory&) = delete;
    HVDInputHistory& operator=(const HVDInputHistory&) = delete;

public slots:
    void dialog_shown();
    void close_pressed();
    void table_selected();
    void col_clicked(int column);
    void prev_pressed();
    void next_pressed();
    void edit_pressed();

private:
    void setupUi(QDialog* dialog);
    int set_up(bool again);
    void choose_shown();
    HVCalMgr* manager() const;
    HVDRecord* record() const;
    HVDInput* input() const;
    HVDMeasurement* measurement() const;
    HVDCalTarget* target() const;
    // The records (or measurements) of the history still there, and the shown
    // one's position among them.
    std::vector<HVDRecord*> live_records();
    std::vector<HVDMeasurement*> live_measurements();
    void find_index();
    void step(int by);

    std::string details_heading() const;
    void fill_record_rows(HVMarkupTable& medals);
    void fill_quantity_row(const std::vector<HVDRecord*>& records, HVMarkupTable& medals);
    void fill_target_row(HVDCalTarget* target, const std::vector<HVDRecord*>& records, HVMarkupTable& medals);
    void fill_input_rows();
    void fill_measurement_row();
    std::vector<HVDCalTarget*> shown_targets();
    int selected_row_id() const;
    int draw_graph();
    int draw_record_graph(int rowId);
    int draw_measurement_graph();

    HVVezaz* m_database;
    int m_id;
    int m_recordId;
    int m_measurementId;
    int m_inputId;
    int m_targetId;
    std::vector<int> m_records;
    std::vector<int> m_measurements;
    int m_index;
    HVGraphQt m_graph;
    int m_rankColumn;
    QPushButton* m_previousButton;
    QPushButton* m_nextButton;
    QPushButton* m_closeButton;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_2;
    HVTextBrowserQt* detailsField;
    HVTreeWidgetQt* valuesTree;
    QGraphicsView* graph;
    HVButtonBoxQt* buttonBox;
};

#endif
