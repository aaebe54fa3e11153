#ifndef HVDCALHOMEPAGEQT_H
#define HVDCALHOMEPAGEQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <memory>
#include <string>

class HVCalMgr;
class HVColour;
class HVDCalTarget;
class HVDMeal;
class HVDRecord;
class HVGraphQt;
class HVLineEditQt;
class HVTreeWidgetQt;
class HVVezaz;
class QGraphicsView;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTreeWidgetItem;

// The home tab of the calorie window: what is due now (meals and sessions with
// the records already entered, quantity fields, plans), hints for targets that
// still need food or exercise today with suggested foods, the day's energy as a
// running total against its band, a table of every target's standing and a
// graph of the last days. The page adds nothing itself: adding goes out through
// its signals; quantities, plans, meal completions and dismissals are set on the
// objects, which marks them modified.
class HVDCalHomePageQt : public HVWidgetQt {
    Q_OBJECT

public:
    HVDCalHomePageQt(HVVezaz* vezaz, QWidget* parent);
    ~HVDCalHomePageQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    // The full redraw: rows, target table, day graph and home graph.
    int update_display() override;

    void set_focus_record(int recordId) { m_focusRecord = recordId; }
    int focus_record() const { return m_focusRecord; }
    bool is_weekly() const { return m_weekly; }

    int fill_rows();
    void arrange_panels();
    int fill_target_table();
    int draw_day_graph();
    int draw_home_graph();
    // The total label's status after "Total: " and its colour; amounts in base
    // units, written in the units given.
    static std::string total_status(bool today, double total, double minimum, double maximum, double expected,
                                    int units, HVColour& colour);

    HVDCalHomePageQt(const HVDCalHomePageQt&) = delete;
    HVDCalHomePageQt& operator=(const HVDCalHomePageQt&) = delete;

signals:
    void meal_added(int mealId, HVDate date);
    void input_added(int inputId, double quantity, HVDate time);
    void select_record(int id);
    void display_needed();
    void go_food();
    void go_exercise();

public slots:
    void add_meal();
    void add_recommendation();
    void complete_meal();
    void dismiss_target();
    void go_suggest();
    void quantity_adjusted();
    void quantity_changed();
    void record_selected();
    void convert_plan();
    void set_weekly(bool weekly);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_widgets();
    QWidget* add_panel(const char* name);
    QGraphicsView* add_graph_view(QWidget* panel, const char* name);
    bool has_data() const;
    HVCalMgr* manager() const;
    int column_count_for_width() const;

    // Rows of the list (hvdcalhomepageqtrows.cpp).
    void add_meal_row(HVDMeal* meal, const HVDate& due, const HVDate& today);
    bool add_record_rows(HVDMeal* meal, const HVDate& due);
    // The subject names the record's controls for a screen reader: its food and meal.
    void add_record_row(HVDRecord* record, const std::string& name, const std::string& subject);
    void add_target_hints();
    void add_target_hint(HVDCalTarget* target, double missing);
    void add_suggestion_rows(QTreeWidgetItem* parent, HVDCalTarget* target, double missing);
    // The name tells a screen reader what the picture-only button does, and for what.
    QPushButton* add_row_button(QTreeWidgetItem* row, int column, const char* icon, const std::string& tip,
                                const QString& name, void (HVDCalHomePageQt::*slot)(), bool fixed = true);

    // Slot helpers.
    QPushButton* sender_button() const;
    HVLineEditQt* quantity_sender() const;
    bool read_meal(int& mealId, HVDate& date) const;
    HVDCalTarget* sender_target() const;
    void set_sender_quantity();
    // Each step's status is traced and shown; false once one is severe.
    bool run_step(int status);
    bool redraw(bool withRows);

    // Figures (hvdcalhomepageqtdraw.cpp).
    void draw_band(double h, double lo, double hi);
    void set_total_label(const HVDate& day, const HVDCalTarget* energy, double minimum, double maximum);
    void add_target_table_row(const HVDCalTarget* target);

    HVVezaz* m_vezaz;
    int m_focusRecord;
    bool m_weekly;
    bool m_planSeen;
    bool m_filling;
    int m_arrangedColumns;

    QWidget* m_container;
    QWidget* m_rowsPanel;
    HVTreeWidgetQt* m_rowsList;
    QWidget* m_dayPanel;
    QWidget* m_tablePanel;
    QWidget* m_graphPanel;
    QGraphicsView* m_dayView;
    std::unique_ptr<HVGraphQt> m_dayGraph;
    QLabel* m_totalLabel;
    HVTreeWidgetQt* m_targetTable;
    QGraphicsView* m_homeView;
    std::unique_ptr<HVGraphQt> m_homeGraph;
    QGraphicsView* m_thirdView;
    std::unique_ptr<HVGraphQt> m_thirdGraph;
    QWidget* m_lastWidget;
};

#endif
