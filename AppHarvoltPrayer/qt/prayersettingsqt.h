/*
 * Declares a settings form that is bound to a database after construction: the constructor takes
 * only a parent, and set_database supplies the database and the main window. Its widgets are
 * labels paired with line edits, check boxes and one combo box, and the private add_ helpers take
 * the row each goes into.
 */
#ifndef PRAYERSETTINGSQT_H
#define PRAYERSETTINGSQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

class HVComboBoxQt;
class HVLineEditQt;
class PrayerDB;
class PrayerMainQt;
class QCheckBox;
class QGridLayout;
class QLabel;

// The prayer page of the settings dialog: the prayer settings and the default
// contact URL, which are kept inside the database file.
class PrayerSettingsQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    explicit PrayerSettingsQt(QWidget* parent);
    ~PrayerSettingsQt() override;

    int apply_settings() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The constructor leaves no way to pass a database, so a caller has to make this call as a
    // separate step after creating the page.
    int set_database(PrayerDB* database, PrayerMainQt* mainWindow);

    PrayerSettingsQt(const PrayerSettingsQt&) = delete;
    PrayerSettingsQt& operator=(const PrayerSettingsQt&) = delete;

private:
    void setup_ui();
    void retranslate_ui();
    QLabel* add_label(const char* name, int row, bool wordWrap);
    QCheckBox* add_check(const char* name, int row);
    HVLineEditQt* add_line_edit(const char* name, int row);

    // A plain pointer to a type that is only forward declared here, so code that uses the database
    // needs the full PrayerDB header.
    PrayerDB* m_database;
    PrayerMainQt* m_mainWindow;
    QGridLayout* m_gridLayout;
    QLabel* m_delayLabel;
    HVLineEditQt* m_delayField;
    QLabel* m_defaultLabel;
    HVComboBoxQt* m_defaultCombo;
    QLabel* m_focusLabel;
    HVLineEditQt* m_focusField;
    QLabel* m_showFocusLabel;
    QCheckBox* m_showAllCheck;
    QLabel* m_combineLabel;
    QCheckBox* m_combineCheck;
    QLabel* m_eventLabel;
    QCheckBox* m_eventCheck;
    QLabel* m_initialLabel;
    QCheckBox* m_initialCheckbox;
    QLabel* m_urlLabel;
    HVLineEditQt* m_urlField;
};

#endif
