#ifndef HVDURATIONQT_H
#define HVDURATIONQT_H

#include "LibDate/date/hvduration.h"

#include <QWidget>

#include <iosfwd>

class HVLineEditQt;
class QLabel;

// Hours, minutes and seconds fields editing one duration; the duration
// follows every keystroke, and the focus moves on when a field is complete.
class HVDurationQt : public QWidget {
    Q_OBJECT

public:
    explicit HVDurationQt(QWidget* parent);
    ~HVDurationQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVDuration get_duration() const { return m_duration; }
    // Rewrites the fields without emitting anything.
    int set_duration(const HVDuration& duration);
    int refresh();
    void read_fields();

    HVDurationQt(const HVDurationQt&) = delete;
    HVDurationQt& operator=(const HVDurationQt&) = delete;

signals:
    // Always an empty text; receivers read get_duration.
    void value_changed(QString text);

public slots:
    void on_hoursField_textChanged(QString text);
    void on_minutesField_textChanged(QString text);
    void on_secondsField_textChanged(QString text);

private:
    void form();
    HVLineEditQt* add_field(const char* name, const char* placeholder);
    QLabel* add_separator(const char* name, const char* text);
    void field_edited(const QString& text, int threshold, HVLineEditQt* next);

    HVDuration m_duration;
    HVLineEditQt* m_hoursField;
    QLabel* m_hoursSeparator;
    HVLineEditQt* m_minutesField;
    QLabel* m_minutesSeparator;
    HVLineEditQt* m_secondsField;
    QLabel* m_secondsSeparator;
};

#endif
