#ifndef HVDGROUPEDITQT_H
#define HVDGROUPEDITQT_H

#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <iosfwd>
#include <set>

class HVComboBoxQt;
class HVDatabase;
class HVDGroup;
class HVLineEditQt;
class HVScrollAreaQt;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The entry edit dialog's page for a prayer group: its name, its default
// prayer type and schedule, and whether that schedule goes to new prayers made
// in the group. It writes into the group under the dialog's edit and commits
// that edit as "Edit Group".
class HVDGroupEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDGroupEditQt(HVDatabase* database, HVDGroup* group, bool isNew, QWidget* parent);
    ~HVDGroupEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;
    int update_display() override;

    HVLineEditQt* name_field() const { return nameField; }
    HVComboBoxQt* prayer_type_combo() const { return prayerTypeCombo; }
    QLabel* schedule_label() const { return scheduleLabel; }
    QLabel* schedule_field() const { return scheduleField; }
    QPushButton* schedule_button() const { return scheduleButton; }
    QCheckBox* apply_checkbox() const { return applyCheckbox; }

    HVDGroupEditQt(const HVDGroupEditQt&) = delete;
    HVDGroupEditQt& operator=(const HVDGroupEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void on_scheduleButton_pressed();

private:
    void setup_ui(QWidget* page);
    void set_up_buttons();
    // Fields the user changed since they were filled keep what was typed.
    void track_changes();
    bool changed(const QObject* field) const { return m_changedFields.count(field) != 0; }

    HVDatabase* m_groupDatabase;
    HVDGroup* m_group;
    std::set<const QObject*> m_changedFields;

    QVBoxLayout* verticalLayout;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    HVLineEditQt* nameField;
    QLabel* prayerTypeLabel;
    HVComboBoxQt* prayerTypeCombo;
    QLabel* scheduleLabel;
    QHBoxLayout* horizontalLayout;
    QLabel* scheduleField;
    QPushButton* scheduleButton;
    QCheckBox* applyCheckbox;
};

#endif
