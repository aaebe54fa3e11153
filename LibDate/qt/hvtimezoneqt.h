#ifndef HVTIMEZONEQT_H
#define HVTIMEZONEQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <QString>

#include <iosfwd>

class HVLineEditQt;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Chooses the zone of a date: keep the one it has, the system's local time, or
// a GMT offset with or without daylight saving. The zone code is the result
// the dialog closes with: the choice on Ok, the opening zone on Cancel.
class HVTimezoneQt : public HVDialogQt {
    Q_OBJECT

public:
    HVTimezoneQt(int currentZone, QWidget* parent);
    ~HVTimezoneQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int current_zone() const { return m_currentZone; }
    int zone() const { return m_zone; }
    // False while the offset field gives an offset that has no zone code.
    bool offset_in_range() const { return m_inRange; }

    HVTimezoneQt(const HVTimezoneQt&) = delete;
    HVTimezoneQt& operator=(const HVTimezoneQt&) = delete;

public slots:
    void on_keepCurrentCheck_toggled(bool checked);
    void on_localZoneCheck_toggled(bool checked);
    void on_otherZoneCheck_toggled(bool checked);
    void on_offsetField_textChanged(QString text);
    void on_dstCheck_toggled(bool checked);
    void on_okButton_pressed();
    void on_cancelButton_pressed();

private:
    void form();
    QRadioButton* add_choice(const char* name, const char* text);
    int recompute();
    bool other_zone(int& zone) const;
    void choose_other_zone();

    int m_currentZone;
    int m_zone;
    bool m_inRange;
    QButtonGroup* m_choices;
    QRadioButton* m_keepCurrentCheck;
    QRadioButton* m_localZoneCheck;
    QRadioButton* m_otherZoneCheck;
    HVLineEditQt* m_offsetField;
    QCheckBox* m_dstCheck;
    QLabel* m_zoneLabel;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

#endif
