#ifndef HVTIMESELECTQT_H
#define HVTIMESELECTQT_H

#include "LibDate/date/hvdate.h"

#include <QWidget>

#include <iosfwd>

class HVComboBoxQt;
class HVDuration;
class HVLineEditQt;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

// The compact time entry of edit pages: two-digit hours, minutes and optional
// seconds, with AM/PM on the 12-hour clock, or the formatted time as text when
// display-only.
class HVTimeSelectQt : public QWidget {
    Q_OBJECT
public:
    explicit HVTimeSelectQt(QWidget* parent);
    ~HVTimeSelectQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVDate get_time() const;
    int set_time(const HVDate& time);
    // 90000 s (25 hours) when no time is set.
    HVDuration time_of_day() const;
    // Outside 0..86400 s the time becomes the end of time (no time).
    int set_time_of_day(const HVDuration& duration);
    // Takes effect at the next refresh.
    void set_show_seconds(bool show);
    int set_display_only(bool displayOnly);
    void focus_hours();

    HVLineEditQt* hours_field() const { return m_hoursField; }
    HVLineEditQt* minutes_field() const { return m_minutesField; }
    HVLineEditQt* seconds_field() const { return m_secondsField; }
    HVComboBoxQt* ampm_combo() const { return m_ampmCombo; }

signals:
    void value_changed(QString text);

public slots:
    void on_hoursField_textChanged(QString text);
    void on_minutesField_textChanged(QString text);
    void on_secondsField_textChanged(QString text);
    void on_ampmCombo_currentIndexChanged(int index);

private:
    void setup_ui();
    void retranslate_ui();
    HVLineEditQt* add_field(const char* name);
    QLabel* add_separator(const char* name);
    void parse_fields();
    void refresh_fields();
    void refresh_editable();
    void field_edited(const QString& text, int advanceFrom, QWidget* next);
    void focus_and_select(QWidget* widget);

    QHBoxLayout* m_horizontalLayout;
    HVLineEditQt* m_hoursField;
    QLabel* m_hoursSeparator;
    HVLineEditQt* m_minutesField;
    QLabel* m_minutesSeparator;
    HVLineEditQt* m_secondsField;
    QLabel* m_secondsSeparator;
    HVComboBoxQt* m_ampmCombo;
    QSpacerItem* m_spacer;
    bool m_showSeconds;
    bool m_24hourClock;
    HVDate m_time;
    bool m_displayOnly;
};

#endif
