#ifndef HVDWEIGHTGOALQT_H
#define HVDWEIGHTGOALQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include <iosfwd>
#include <string>

class HVLineEditQt;
class HVTreeWidgetQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPaintEvent;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The page of the weight goal: whether it is in use, the final weight, the
// wanted and the fastest weekly change, the response time and the weekly plan,
// with what was measured and eaten against each step that has begun. It edits
// a working copy; the stored goal changes only when the host applies with ok.
class HVDWeightGoalQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVDWeightGoalQt(QWidget* parent);
    ~HVDWeightGoalQt() override;

    // Takes a copy of the vezaz's stored goal; the host's display pass shows it.
    int set_vezaz(HVVezaz* vezaz);
    int apply(bool ok) override;
    int update_display() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    const HVDWeightGoal& goal() const { return m_goal; }

    HVDWeightGoalQt(const HVDWeightGoalQt&) = delete;
    HVDWeightGoalQt& operator=(const HVDWeightGoalQt&) = delete;

public slots:
    void enable_goal(bool on);
    void rate_adjusted();
    void reset_pressed();
    void complete_reset(string answer);
    void add_pressed();
    void add_complete(string answer);
    void edit_pressed();
    void delete_pressed();
    void delete_complete(string answer);
    void list_edited(HVId id);
    void goal_edited();
    void step_edited();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    void build_grid();
    void build_buttons();
    void retranslate_ui();
    void wire();
    int show_energy_range();
    int fill_step_list();
    // The first selected step, -1 when none is.
    int selected_step() const;
    // The step editor on the working copy, then a redraw.
    int edit_step(int step);
    // Regenerates the plan from the typed final weight and rate, keeping no step.
    int rebuild_from_fields();

    HVDWeightGoal m_goal;
    HVVezaz* m_vezaz;
    bool m_rebuildOnEdit;

    QVBoxLayout* verticalLayout;
    QCheckBox* goalCheckbox;
    QGridLayout* gridLayout;
    QLabel* goalLabel;
    HVLineEditQt* goalField;
    QLabel* targetLabel;
    HVLineEditQt* targetField;
    HVLineEditQt* maxField;
    QLabel* minLabel;
    QLabel* maxLabel;
    QLabel* energyLabel;
    HVLineEditQt* energyField;
    QLabel* reactionLabel;
    QSlider* reactionSlider;
    QLabel* fastLabel;
    QLabel* slowLabel;
    QLabel* stepsLabel;
    HVTreeWidgetQt* goalList;
    QFrame* adjustFrame;
    QHBoxLayout* horizontalLayout;
    QPushButton* resetButton;
    QPushButton* addButton;
    QPushButton* editButton;
    QPushButton* removeButton;
};

#endif
