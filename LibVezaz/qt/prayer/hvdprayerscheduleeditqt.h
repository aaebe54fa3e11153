#ifndef HVDPRAYERSCHEDULEEDITQT_H
#define HVDPRAYERSCHEDULEEDITQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <QString>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVLineEditQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// Edits one schedule in place: by urgency, on set days or when the user
// chooses. The caller owns the database edit and commits it; Cancel puts the
// schedule back as it was when the dialog opened.
class HVDPrayerScheduleEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDPrayerScheduleEditQt(HVDPrayerSchedule* schedule, const HVDate& startDate, QWidget* parent);
    ~HVDPrayerScheduleEditQt() override;

    // Opens the editor embedded in the parent's window and returns at once;
    // finished_closing(int) tells when it is done (HVErrC_ok or HVErrC_okCancel).
    static int open(HVDPrayerSchedule* schedule, HVDate& startDate, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    int update_enabling();
    // Redraws keep what the user typed since the field was filled, and the focused field.
    static void fill_field(HVLineEditQt* field, const std::string& text, bool blockSignals);

    QRadioButton* urgency_radio() const { return urgencyRadio; }
    QRadioButton* schedule_radio() const { return scheduleRadio; }
    QRadioButton* manual_radio() const { return manualRadio; }
    QFrame* urgency_area() const { return urgencyArea; }
    QFrame* schedule_area() const { return scheduleArea; }
    HVLineEditQt* urgency_field() const { return urgencyField; }
    HVLineEditQt* add_field() const { return addField; }
    HVLineEditQt* subtract_field() const { return subtractField; }
    HVLineEditQt* add_freq_field() const { return addFreqField; }
    HVLineEditQt* subtract_freq_field() const { return subtractFreqField; }
    QCheckBox* event_check() const { return eventCheck; }
    QLabel* schedule_field() const { return scheduleField; }
    QPushButton* edit_button() const { return editButton; }
    HVButtonBoxQt* button_box() const { return buttonBox; }

    HVDPrayerScheduleEditQt(const HVDPrayerScheduleEditQt&) = delete;
    HVDPrayerScheduleEditQt& operator=(const HVDPrayerScheduleEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void radio_checked(bool checked);
    void on_editButton_pressed();
    void on_addField_textChanged(QString text);
    void on_subtractField_textChanged(QString text);
    void on_addFreqField_textChanged(QString text);
    void on_subtractFreqField_textChanged(QString text);
    void updated();

private:
    void setup_ui(QDialog* dialog);
    void build_urgency_area();
    void build_schedule_area();
    void retranslate_ui(QDialog* dialog);
    int setup();
    int open_repeat_editor();
    void show_decrement(double decrement, bool repeating);
    void show_radio(QRadioButton* radio);
    static void empty_other(HVLineEditQt* other);

    HVDPrayerSchedule* m_schedule;
    // The schedule as it was at opening: Cancel restores it.
    HVDPrayerSchedule m_original;
    HVDate m_startDate;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* mButtonBox;
    QVBoxLayout* verticalLayout;
    QLabel* titleLabel;
    QRadioButton* urgencyRadio;
    QFrame* urgencyArea;
    QGridLayout* gridLayout;
    QLabel* explanationLabel;
    QLabel* urgencyLabel;
    HVLineEditQt* urgencyField;
    QLabel* addLabel;
    HVLineEditQt* addField;
    QLabel* subtractLabel;
    HVLineEditQt* subtractField;
    QCheckBox* eventCheck;
    QRadioButton* scheduleRadio;
    QFrame* scheduleArea;
    QGridLayout* gridLayout_2;
    QLabel* scheduleField;
    QPushButton* editButton;
    QLabel* addFreqLabel;
    HVLineEditQt* addFreqField;
    QLabel* subtractFreqLabel;
    HVLineEditQt* subtractFreqField;
    QRadioButton* manualRadio;
    QSpacerItem* verticalSpacer;
    HVButtonBoxQt* buttonBox;
};

#endif
