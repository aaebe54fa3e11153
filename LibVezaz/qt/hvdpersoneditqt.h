#ifndef HVDPERSONEDITQT_H
#define HVDPERSONEDITQT_H

#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <iosfwd>
#include <set>
#include <string>

class HVDatabase;
class HVDPerson;
class HVLabelQt;
class HVLineEditQt;
class HVScrollAreaQt;
class HVSelectListQt;
class QCheckBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The entry edit dialog's page for a person: names, e-mail, own contact URL,
// contact reminders with their repeat, and the prayer groups the person is in.
// It writes its fields into the person under the dialog's edit and commits
// that edit as "Edit Person".
class HVDPersonEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDPersonEditQt(HVDatabase* database, HVDPerson* person, const std::string& prompt, bool isNew,
                    QWidget* parent);
    ~HVDPersonEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;
    int update_display() override;
    int focus_first() override;

    int set_initial_focus();

    HVLabelQt* add_label() const { return m_addLabel; }
    HVLineEditQt* first_name_field() const { return m_firstNameField; }
    HVLineEditQt* surname_field() const { return m_surnameField; }
    HVLineEditQt* email_field() const { return m_emailField; }
    HVLineEditQt* url_field() const { return m_urlField; }
    QCheckBox* contact_checkbox() const { return m_contactCheckbox; }
    HVLineEditQt* encouragement_field() const { return m_encouragementField; }
    HVSelectListQt* group_list() const { return m_groupList; }

    HVDPersonEditQt(const HVDPersonEditQt&) = delete;
    HVDPersonEditQt& operator=(const HVDPersonEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void enter_pressed();
    void encouragement_pressed();

private:
    void build_form();
    void build_grid(QWidget* contents);
    void set_up_buttons();
    void fill_fields();
    void fill_groups();
    // Fields the user changed since they were filled keep what was typed.
    void track_changes();
    void set_unless_changed(HVLineEditQt* field, const std::string& text);

    HVDatabase* m_personDatabase;
    HVDPerson* m_person;

    QVBoxLayout* m_outerLayout;
    HVScrollAreaQt* m_scrollArea;
    QWidget* m_contents;
    QVBoxLayout* m_layout;
    QGridLayout* m_grid;
    HVLabelQt* m_addLabel;
    HVLabelQt* m_firstNameLabel;
    HVLineEditQt* m_firstNameField;
    HVLabelQt* m_surnameLabel;
    HVLineEditQt* m_surnameField;
    QLabel* m_emailLabel;
    HVLineEditQt* m_emailField;
    QLabel* m_urlLabel;
    HVLineEditQt* m_urlField;
    QCheckBox* m_contactCheckbox;
    HVLabelQt* m_encouragementLabel;
    HVLineEditQt* m_encouragementField;
    HVSelectListQt* m_groupList;

    std::set<const QObject*> m_changedFields;
    std::set<int> m_untickedGroups;
};

#endif
