#ifndef HVDINPUTSELECTQT_H
#define HVDINPUTSELECTQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QTimer>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class HVButtonBoxQt;
class HVDInput;
class HVGuideFormQt;
class HVIdList;
class HVLineEditQt;
class HVSlotQt;
class HVTreeWidgetQt;
class HVVezaz;
class QBrush;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;

// The dialog in which the user picks a food or an exercise of the vezaz: a
// tree by category with a search field, Planned or Actual, and buttons for a
// new one or one found on the web. When the search finds none of the user's
// foods the tree shows the food table; a food chosen there is copied into the
// vezaz, after the serving-size dialog for the built-in table. In update mode
// the tree shows the food table from the start and the chosen table food's
// values go into the food to update. finished_closing carries the chosen id,
// negated for Planned, or 0 when nothing was chosen.
class HVDInputSelectQt : public HVDialogQt {
    Q_OBJECT

public:
    // One use of a food or exercise: its id and the start of the record's time.
    typedef std::vector<std::pair<int, HVDate>> Uses;

    HVDInputSelectQt(HVVezaz* db, bool food, bool planned, bool hidePlan, const std::string& categoryFilter,
                     const std::string& searchText, HVDInput* update, QWidget* parent);
    ~HVDInputSelectQt() override;

    // Runs the chooser; its finished_closing(int) goes to the callback.
    static int open(HVVezaz* db, bool food, bool planned, bool hidePlan, const std::string& categoryFilter,
                    const std::string& searchText, HVDInput* update, HVSlotQt callback, QWidget* parent);

    // Fill the tree with the foods (exercises) of the vezaz by category, one
    // column per applicable target, and pre-select the likeliest one from the
    // uses (every record of the vezaz when none are given).
    static int fill_food_list(HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
                              const std::string& categoryFilter, HVIdList& selection, int ratingMask,
                              bool keepSelection, const Uses* uses = nullptr);
    static int fill_exercise_list(HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
                                  const std::string& categoryFilter, HVIdList& selection, int ratingMask,
                                  bool keepSelection, const Uses* uses = nullptr);
    // Every record's use of its food or exercise.
    static Uses collect_uses(HVVezaz* db);
    // The background of a cell by the food's rating for the target; none for
    // ratings other than 1 to 4.
    static const QBrush* rating_brush(int rating);

    int set_up(bool again);
    int update_display() override;
    int table_food_selected(int tableId);
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVDInputSelectQt(const HVDInputSelectQt&) = delete;
    HVDInputSelectQt& operator=(const HVDInputSelectQt&) = delete;

public slots:
    void dialog_shown();
    void on_searchField_textChanged(QString text);
    void list_selected();
    void ok_pressed();
    void cancel_pressed();
    void add_pressed();
    void web_pressed();
    void confirm_web(string url);
    void new_input_edit(int id);
    void external_serve_selected(int result);

private:
    void setupUi(QDialog* dialog);
    void build_plan_frame(QWidget* parent);
    int fill_list();
    int fill_table_list();
    bool shows_table() const { return m_tableMode || m_update != nullptr; }
    int chosen_id() const;
    void row_activated();
    void choose_table_food(int tableId);
    void close_with_choice(int id);
    void close_without_choice();
    // Reused: the vezaz had an equal food of the same external id already.
    int take_table_food(const HVDInput& tableFood, int& inputId, bool& reused);
    int open_web_search(const std::string& address);

    HVVezaz* m_database;
    bool m_food;
    bool m_planned;
    bool m_hidePlan;
    std::string m_categoryFilter;
    std::string m_searchText;
    bool m_tableMode;
    int m_tableLength;
    HVDInput* m_update;
    bool m_keepSelection;
    // A food-table choice is on its way to the serving-size dialog or the copy.
    bool m_takingTableFood;
    // Update mode: the table food of the food to update is still to be selected.
    bool m_matchPending;
    // The food-table food on its way into the vezaz.
    int m_tableChoice;
    // Records do not change while the chooser is open: their uses are read once.
    Uses m_uses;
    // Redraws the food table once its loader has finished.
    QTimer m_loadPoll;

    QVBoxLayout* verticalLayout_3;
    HVButtonBoxQt* mButtonBox;
    HVGuideFormQt* guideForm;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout_2;
    QFrame* planFrame;
    QHBoxLayout* planLayout;
    QRadioButton* planRadio;
    QRadioButton* actualRadio;
    QGridLayout* gridLayout;
    QLabel* searchLabel;
    HVLineEditQt* searchField;
    HVTreeWidgetQt* inputList;
    HVButtonBoxQt* buttonBox;
};

#endif
