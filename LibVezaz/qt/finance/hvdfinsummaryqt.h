#ifndef HVDFINSUMMARYQT_H
#define HVDFINSUMMARYQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDFinGraphQt;
class HVMultiColumnQt;
class HVQueryResultQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The spending summary: one row per account or budget and one column per
// period of the chosen breakdown, with running totals, group rows of names
// sharing a prefix, the "TOTAL" row kept last, a graph of the rows selected
// in the table and the table's export as CSV. The table is rebuilt in full
// on every change of a control and every redraw; the selection survives by
// row number.
class HVDFinSummaryQt : public HVDialogQt {
    Q_OBJECT

public:
    // selectedId: an account, a budget, the database's own id or -1; it
    // decides the first choices and the first graph.
    HVDFinSummaryQt(HVVezaz* vezaz, int selectedId, QWidget* parent);
    ~HVDFinSummaryQt() override;

    // Opens the summary embedded in the parent's window.
    static int open(HVVezaz* vezaz, int selectedId, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    void init_summary(bool again);
    int build_summary();

    HVDFinSummaryQt(const HVDFinSummaryQt&) = delete;
    HVDFinSummaryQt& operator=(const HVDFinSummaryQt&) = delete;

public slots:
    void close_pressed();
    void summary_clicked(HVId id);
    void controls_pressed();
    void summary_updated();
    void export_pressed();

private:
    void setup_ui();
    void add_choice(QHBoxLayout*& layout, const char* layoutName, QLabel*& label, const char* labelName,
                    const char* text, HVComboBoxQt*& combo, const char* comboName);
    void add_buttons();
    void fill_choices(bool budget);
    void connect_controls();
    int transform_rows(bool cumulative, bool aggregate);
    void align_cells();
    int draw_selection();
    bool opened_for_budget() const;

    // The form.
    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* buttonBox;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    // Its layout is remade whenever it stacks or unstacks its rows.
    HVMultiColumnQt* summaryControls;
    QHBoxLayout* showLayout;
    QLabel* showLabel;
    HVComboBoxQt* showCombo;
    QHBoxLayout* breakdownLayout;
    QLabel* breakdownLabel;
    HVComboBoxQt* breakdownCombo;
    QHBoxLayout* reportLayout;
    QLabel* reportLabel;
    HVComboBoxQt* reportCombo;
    QCheckBox* cumulativeCheckBox;
    QCheckBox* aggregateCheckbox;
    HVQueryResultQt* queryResult;
    HVDFinGraphQt* graph;

    HVVezaz* m_vezaz;
    QPushButton* m_controlsButton;
    int m_selectedId;
};

#endif
