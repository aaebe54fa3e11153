#ifndef HVDWEIGHTGOALSTEPQT_H
#define HVDWEIGHTGOALSTEPQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <functional>
#include <iosfwd>

class HVButtonBoxQt;
class HVDWeightGoal;
class HVLineEditQt;
class HVVezaz;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// "Weight Goal Step": one step of a weight plan and the step after it, each
// date and planned weight with its difference from the step before, kept in
// step as the user types either. Works on the caller's goal: Ok writes the two
// steps, "Apply Steps" also regenerates the later ones, Cancel leaves it alone.
class HVDWeightGoalStepQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDWeightGoalStepQt(HVVezaz* vezaz, HVDWeightGoal* goal, int step, QWidget* parent);
    ~HVDWeightGoalStepQt() override;

    // Runs the dialog on the step; returns once it has closed.
    static int open(HVVezaz* vezaz, HVDWeightGoal* goal, int step, QWidget* parent);

    int apply(bool ok) override;
    int update_display() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVDWeightGoalStepQt(const HVDWeightGoalStepQt&) = delete;
    HVDWeightGoalStepQt& operator=(const HVDWeightGoalStepQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void apply_steps();
    void refresh_date();
    void refresh_ndate();
    void browse_date();
    void date_browsed(HVDate date);
    void browse_ndate();
    void ndate_browsed(HVDate date);
    void refresh_weight();
    void refresh_nweight();
    void refresh_ndiff();
    void difference_edited();
    void dates_edited();
    void weight_edited();
    void ndifference_edited();
    void nweight_edited();

private:
    void setupUi();
    void find_fields();
    void wire();
    // Lets the goal work out one step's date or weight from its rules, on the
    // dialog's current values, and takes the result; the goal is then put back.
    int recompute(const std::function<void(HVDWeightGoal&)>& rule);
    double read_weight(const HVLineEditQt* field) const;
    void show_weight(HVLineEditQt* field, double grams);
    // The reference weight less the difference.
    double ref(double difference) const;
    double diff(double weight) const;
    int unit() const;

    HVVezaz* m_vezaz;
    HVDWeightGoal* m_goal;
    int m_step;
    HVDate m_date;
    double m_weight;
    double m_difference;
    bool m_hasNext;
    HVDate m_nDate;
    double m_nWeight;
    bool m_followDifference;
    double m_nDifference;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QVBoxLayout* frameLayout;
    QGroupBox* thisGroup;
    QGroupBox* nextGroup;
    HVLineEditQt* dateField;
    QPushButton* dateButton;
    HVLineEditQt* weightField;
    QPushButton* weightButton;
    QLabel* diffLabel;
    HVLineEditQt* diffField;
    HVLineEditQt* nDateField;
    QPushButton* nDateButton;
    HVLineEditQt* nWeightField;
    QPushButton* nWeightButton;
    HVLineEditQt* nDifField;
    QPushButton* nDifButton;
    HVButtonBoxQt* buttonBox;
};

#endif
