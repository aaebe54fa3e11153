#ifndef HVDMEASUREMENTEDITQT_H
#define HVDMEASUREMENTEDITQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <iosfwd>

class HVComboBoxQt;
class HVDatabase;
class HVDMeasurement;
class HVLineEditQt;
class HVVezaz;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The entry edit dialog's page for a measurement: its value in a unit the
// user picks (the target keeps its own), and its time, where a time of day
// alone means the measurement's own day. Ok stores both and commits the
// dialog's edit as "Edit Measurement".
class HVDMeasurementEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDMeasurementEditQt(HVDatabase* database, HVDMeasurement* measurement, bool isNew, QWidget* parent);
    ~HVDMeasurementEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    HVDMeasurementEditQt(const HVDMeasurementEditQt&) = delete;
    HVDMeasurementEditQt& operator=(const HVDMeasurementEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void date_browse();
    void date_browsed(HVDate date);

private:
    void setup_ui(QWidget* page);
    void set_up();
    int check_target() const;
    bool has_target() const;
    int fill_form();
    // The time typed, on the measurement's own day when it gives only a time.
    HVDate typed_time() const;
    // The value and time typed, when both can be taken; else the user is told which cannot.
    bool read_fields(double& value, HVDate& time);
    HVVezaz* vezaz() const;

    HVDMeasurement* m_measurement;
    // The error of a gone target was shown once already.
    bool m_missingShown;

    QVBoxLayout* verticalLayout;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    QLabel* valueLabel;
    HVLineEditQt* valueField;
    HVComboBoxQt* unitsCombo;
    QLabel* timeLabel;
    HVLineEditQt* timeField;
};

#endif
