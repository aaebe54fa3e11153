#ifndef HVDPRAYEREDITQT_H
#define HVDPRAYEREDITQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <iosfwd>
#include <set>
#include <string>

class HVComboBoxQt;
class HVDatabase;
class HVDPrayer;
class HVGuideFormQt;
class HVLineEditQt;
class HVScrollAreaQt;
class HVTextEditQt;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The entry edit dialog's page for a prayer: summary, type, person, schedule
// and details, written back into the prayer under the dialog's edit and
// committed as "Edit Prayer" on Ok, with side actions to add an update or an
// event and to move the details into an update.
class HVDPrayerEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDPrayerEditQt(HVDatabase* database, HVDPrayer* prayer, bool isNew, QWidget* parent);
    ~HVDPrayerEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;
    int update_display() override;
    // An empty prayer (no summary, no details, nobody to pray for) is not stored.
    bool can_apply() override;
    // Summary: a new user starts there, whether the guide shows or not.
    int focus_first() override;

    HVDPrayer* prayer() const { return m_prayer; }
    HVGuideFormQt* urgency_guide() const { return m_urgencyGuide; }
    HVLineEditQt* summary_field() const { return m_summaryField; }
    HVComboBoxQt* type_combo() const { return m_typeCombo; }
    HVLineEditQt* person_field() const { return m_personField; }
    QLabel* schedule_label() const { return m_scheduleLabel; }
    QLabel* schedule_field() const { return m_scheduleField; }
    QPushButton* schedule_button() const { return m_scheduleButton; }
    HVTextEditQt* details_field() const { return m_detailsField; }
    QPushButton* person_button() const { return m_personButton; }
    // The Replace Details button; null when the details were empty at setup.
    QPushButton* replace_button() const { return m_replaceButton; }

    HVDPrayerEditQt(const HVDPrayerEditQt&) = delete;
    HVDPrayerEditQt& operator=(const HVDPrayerEditQt&) = delete;

public slots:
    void on_typeCombo_idSelected(HVId id);
    void ok_pressed();
    void cancel_pressed();
    void update_pressed();
    void event_pressed();
    void on_scheduleButton_pressed();
    void schedule_complete();
    void person_pressed();
    void person_edited();
    void person_selected(HVId id);
    void replace_details();
    void confirm_replace(string answer);
    void display_needed();
    void dialog_opened();

private:
    void build_form();
    void build_grid();
    void setup();
    void fill_person_choices();
    void show_schedule_text();
    // Fields the user changed since they were filled keep what was typed.
    void track_changes();
    bool changed(const QObject* field) const { return m_changedFields.count(field) > 0; }

    HVDPrayer* m_prayer;

    QVBoxLayout* m_outerLayout;
    HVGuideFormQt* m_urgencyGuide;
    HVScrollAreaQt* m_scrollArea;
    QWidget* m_contents;
    QVBoxLayout* m_layout;
    QGridLayout* m_grid;
    QLabel* m_summaryLabel;
    HVLineEditQt* m_summaryField;
    QLabel* m_typeLabel;
    HVComboBoxQt* m_typeCombo;
    QLabel* m_personLabel;
    HVLineEditQt* m_personField;
    QLabel* m_scheduleLabel;
    QLabel* m_scheduleField;
    QPushButton* m_scheduleButton;
    HVTextEditQt* m_detailsField;
    QPushButton* m_personButton;
    QPushButton* m_replaceButton;

    std::set<const QObject*> m_changedFields;
    bool m_filling;
};

#endif
