#ifndef HVDMEALSELECTQT_H
#define HVDMEALSELECTQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTreeWidgetQt;
class HVVezaz;
class QFrame;
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;

// "Select a Meal": the meal, exercise session or measurement slot that a new
// record goes into, and whether it is planned. finished_closing carries the
// meal's id, negated for a plan (Planned checked, or a meal still four hours
// or more ahead on the day shown), or 0 when nothing was chosen.
class HVDMealSelectQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDMealSelectQt(HVVezaz* db, bool foodMeals, bool exerciseSessions, bool measurementSlots, bool planned,
                    bool hidePlan, QWidget* parent);
    ~HVDMealSelectQt() override;

    // Runs the chooser; its finished_closing(int) goes to the receiver's slot
    // (coded text, "1meal_selected( int )") when one is given.
    static int open(HVVezaz* db, bool foodMeals, bool exerciseSessions, bool measurementSlots, bool planned,
                    bool hidePlan, QObject* receiver, const std::string& slot, QWidget* parent);

    int set_up(bool again);
    int update_display() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVDMealSelectQt(const HVDMealSelectQt&) = delete;
    HVDMealSelectQt& operator=(const HVDMealSelectQt&) = delete;

public slots:
    void on_mealList_idSelected();
    void cancel_pressed();

private:
    void setupUi(QDialog* dialog);
    int chosen_result(int mealId) const;

    HVVezaz* m_database;
    bool m_foodMeals;
    bool m_exerciseSessions;
    bool m_measurementSlots;
    bool m_planned;
    bool m_hidePlan;
    int m_mealId;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVTreeWidgetQt* mealList;
    QFrame* planFrame;
    QHBoxLayout* horizontalLayout;
    QRadioButton* planRadio;
    QRadioButton* actualRadio;
    HVButtonBoxQt* buttonBox;
};

#endif
