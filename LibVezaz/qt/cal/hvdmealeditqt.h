#ifndef HVDMEALEDITQT_H
#define HVDMEALEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDMeal;
class HVLineEditQt;
class HVTimeSelectQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The dialog titled "Meal" that edits one slot of the day: a food meal, an
// exercise session or a measurement slot, with its name, usual time, reminder,
// category, missing-record alert and whether a record's time is set to now.
// The fields are written into the meal on Ok, which commits the database edit
// that open() began as "Edit Meal"; Cancel restores the meal, or removes one
// made for the dialog.
class HVDMealEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDMealEditQt(HVVezaz* vezaz, HVDMeal* meal, bool isNew, QWidget* parent);
    ~HVDMealEditQt() override;

    // A negative mealId makes a new meal. Returns once the dialog has closed.
    static int open(HVVezaz* vezaz, int mealId, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool commit) override;
    int set_up(bool again);

    HVDMeal* meal() const { return m_meal; }

    HVDMealEditQt(const HVDMealEditQt&) = delete;
    HVDMealEditQt& operator=(const HVDMealEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void setupUi(QDialog* dialog);
    void retranslate_ui();
    int fill_kinds();
    // The kind that Ok stores: the user's choice, else (for a meal that was
    // there) the kind it has, even one the combo no longer lists.
    int chosen_kind() const;
    // Said why and false when Ok must not store the fields.
    bool acceptable();

    HVVezaz* m_vezaz;
    HVDMeal* m_meal;
    bool m_isNew;
    bool m_kindChanged;
    // The fields are filled once: a redraw keeps what the user typed or ticked.
    bool m_shown;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    HVLineEditQt* nameField;
    QLabel* timeLabel;
    HVTimeSelectQt* timeField;
    QLabel* reminderLabel;
    HVTimeSelectQt* reminderField;
    QLabel* measureLabel;
    HVComboBoxQt* measureCombo;
    QLabel* label;
    HVLineEditQt* categoryField;
    QCheckBox* checkCheckbox;
    QCheckBox* timeNowCheckbox;
    HVButtonBoxQt* buttonBox;
};

#endif
