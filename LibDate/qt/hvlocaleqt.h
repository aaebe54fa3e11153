#ifndef HVLOCALEQT_H
#define HVLOCALEQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

#include <iosfwd>
#include <memory>

class HVComboBoxQt;
class HVLineEditQt;
class HVLocale;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The Preferences page of the regional settings: first day of the week, date
// style, names, clock, default zone, number formats and units. It shows the
// process-wide locale and writes the fields back into it on Ok.
class HVLocaleQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    explicit HVLocaleQt(QWidget* parent);
    ~HVLocaleQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    // True while the page shows the system's values that "Use Default" filled in.
    bool shows_defaults() const { return m_defaults != nullptr; }

    HVLocaleQt(const HVLocaleQt&) = delete;
    HVLocaleQt& operator=(const HVLocaleQt&) = delete;

public slots:
    void on_defaultButton_pressed();

private:
    void form();
    void texts();
    QLabel* add_label(const char* name, int row);
    HVComboBoxQt* add_combo(const char* name, int row);
    QCheckBox* add_check(const char* name, int row);
    HVLineEditQt* add_field(const char* layoutName, const char* fieldName, int row);
    void set_tab_order();
    int fill_from(const HVLocale& locale);
    int check_numbers() const;
    void write_into(HVLocale& locale) const;

    // The system's values shown after "Use Default", applied only on Ok.
    std::unique_ptr<HVLocale> m_defaults;
    QGridLayout* m_gridLayout;
    QLabel* m_weekStartLabel;
    HVComboBoxQt* m_weekStartCombo;
    QLabel* m_dateLabel;
    HVComboBoxQt* m_dateCombo;
    QCheckBox* m_localCheckbox;
    QCheckBox* m_hour24Checkbox;
    QLabel* m_timezoneLabel;
    HVComboBoxQt* m_timezoneCombo;
    QLabel* m_currencyLabel;
    HVLineEditQt* m_currencyField;
    QLabel* m_numberLabel;
    HVLineEditQt* m_numberField;
    QLabel* m_decimalLabel;
    HVLineEditQt* m_decimalField;
    QLabel* m_latLonLabel;
    HVComboBoxQt* m_latLonCombo;
    QLabel* m_altLabel;
    HVComboBoxQt* m_altCombo;
    QPushButton* m_defaultButton;
};

#endif
