#ifndef HVDCALUSERQT_H
#define HVDCALUSERQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDateSelectQt;
class HVDCalDailyQt;
class HVDCalFastQt;
class HVDCalTarget;
class HVDMeasurement;
class HVDTrackerQt;
class HVDWeightGoalQt;
class HVLineEditQt;
class HVScrollAreaQt;
class HVTextBrowserQt;
class HVVezaz;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// "Your Details": the user's profile (name, birth date, sex, pregnancy, activity,
// height and weight) with the weight and calorie ranges worked out from it as the
// user types, and the weight goal, tracker, daily-values and fasting pages. On a first run Ok reads "Next" and walks
// the tabs up to "Finished". Every change that feeds a recommendation is written
// at once; Cancel puts back everything as it was at opening.
class HVDCalUserQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDCalUserQt(HVVezaz* vezaz, QWidget* parent);
    ~HVDCalUserQt() override;

    // Runs the dialog: HVErrC_ok after Ok or Finished, HVErrC_okCancel after Cancel.
    static int open(HVVezaz* vezaz, QWidget* parent);
    static int fill_unit_combo(HVVezaz* vezaz, QComboBox* combo, int valueId, int selectedUnit);

    int apply(bool ok) override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVDCalUserQt(const HVDCalUserQt&) = delete;
    HVDCalUserQt& operator=(const HVDCalUserQt&) = delete;

public slots:
    void on_maleRadio_toggled(bool checked);
    void on_weightWarningButton_pressed();
    void on_calorieWarningButton_pressed();
    void ok_pressed();
    void cancel_pressed();
    void weight_range_change(QString text);
    void weight_range_changet(bool on);
    void weight_range_changen();
    void calorie_range_change(QString text);
    void calorie_range_changet(bool on);
    void calorie_range_changei(int index);
    void units_changed(int index);

private:
    // What the dialog may change, as it was at opening.
    struct Opening;

    void setupUi();
    QWidget* build_age_tab();
    QWidget* build_sex_tab();
    QWidget* build_activity_tab();
    QWidget* build_weight_tab();
    QGroupBox* build_weight_group(QWidget* parent);
    QGroupBox* build_calorie_group(QWidget* parent);
    QWidget* add_page_tab(const char* tabName, const char* title, QWidget* page);
    void set_welcome_text();
    void set_tab_order();
    void wire();

    int show_weight_range();
    int show_calorie_range();
    // The field's text, remembered as what the last redraw put there.
    void show_value(HVLineEditQt* field, double baseValue, int unit);
    // The user typed over what the last redraw put there.
    bool edited(const HVLineEditQt* field) const;
    int apply_profile();
    // Records the typed height or weight: one new measurement per opening,
    // corrected by later edits.
    int apply_measurement(HVLineEditQt* field, int valueId, HVDMeasurement*& measurement);
    void apply_weight_range(HVDCalTarget* weight);
    void apply_calorie_range();
    int apply_pages(bool ok);
    int redraw_pages();
    int next_tab();
    // The weight chain, or without the weight range the calorie chain.
    void run_chain(bool weightRange);
    void take_opening();
    int restore_opening();

    HVVezaz* m_vezaz;
    HVDMeasurement* m_heightMeasurement;
    HVDMeasurement* m_weightMeasurement;
    bool m_filling;
    // Drawn once: a redraw then applies what the user changed first.
    bool m_drawn;
    QPushButton* m_okButton;
    std::map<const HVLineEditQt*, QString> m_shown;
    std::unique_ptr<Opening> m_opening;
    // The measurements this dialog created, deleted again by Cancel.
    std::vector<int> m_createdIds;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QTabWidget* tabWidget;
    HVButtonBoxQt* buttonBox;
    QWidget* infoTab;
    HVTextBrowserQt* welcomeLabel;
    HVLineEditQt* nameField;
    HVDateSelectQt* birthdayField;
    QWidget* sexTab;
    QRadioButton* femaleRadio;
    QRadioButton* maleRadio;
    QGroupBox* pregnantGroup;
    HVDateSelectQt* pregnantDue;
    QWidget* activityTab;
    HVScrollAreaQt* scrollArea;
    std::vector<QRadioButton*> m_activityRadios;
    QWidget* weightTab;
    HVLineEditQt* heightField;
    QComboBox* heightUnitsCombo;
    HVLineEditQt* weightField;
    QComboBox* weightUnitsCombo;
    QGroupBox* weightGroup;
    QCheckBox* weightCheckbox;
    QPushButton* weightWarningButton;
    HVLineEditQt* minimumWeightField;
    HVLineEditQt* maximumWeightField;
    QGroupBox* calorieGroup;
    QCheckBox* calorieCheckbox;
    QPushButton* calorieWarningButton;
    HVComboBoxQt* bmrMethodCombo;
    QComboBox* calorieUnitsCombo;
    HVLineEditQt* minimumCalorieField;
    HVLineEditQt* maximumCalorieField;
    HVLineEditQt* exerciseField;
    QWidget* goalTab;
    HVDWeightGoalQt* goalWidget;
    QWidget* trackerTab;
    HVDTrackerQt* trackerWidget;
    QWidget* dailyTab;
    HVDCalDailyQt* dailyWidget;
    QWidget* fastTab;
    HVDCalFastQt* fastWidget;
};

#endif
