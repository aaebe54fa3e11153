#ifndef HVDGROUPVIEWQT_H
#define HVDGROUPVIEWQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDatabase;
class HVDGroup;
class HVDEntryViewQt;
class HVTreeWidgetQt;
class HVVezaz;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The paging entry view's page for a prayer group: its name, default
// schedule and prayer type, and its members with their prayers in the group.
// From here the group is prayed for, e-mailed, edited and deleted, and people
// are added to it. While it shows a group, that group is the current one.
class HVDGroupViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT
public:
    explicit HVDGroupViewQt(QWidget* parent);
    ~HVDGroupViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int set_group(HVDatabase* database, HVDGroup* group, int index, int count, HVDEntryViewQt* owner);

    // The e-mail body of the group's prayers, headed by its name and today's date.
    static std::string email_body(HVVezaz* database, const HVDGroup* group);
    // Per person: the prayers in the group and the prayers with the contact
    // flag, counted in one pass over the prayers.
    struct MemberCounts {
        int inGroup = 0;
        int contact = 0;
    };
    static std::map<int, MemberCounts> member_counts(HVVezaz* database, int groupId);

    HVDGroup* group() const { return m_group; }
    const std::vector<int>& email_ids() const { return m_emailIds; }
    QLabel* name_field() const { return nameField; }
    QLabel* urgency_label() const { return urgencyLabel; }
    QLabel* urgency_field() const { return urgencyField; }
    QLabel* prayer_type_label() const { return prayerTypeLabel; }
    QLabel* prayer_type_field() const { return prayerTypeField; }
    HVTreeWidgetQt* person_list() const { return personList; }
    QPushButton* add_person_button() const { return addButton; }
    HVButtonBoxQt* button_box() const { return buttonBox; }

    HVDGroupViewQt(const HVDGroupViewQt&) = delete;
    HVDGroupViewQt& operator=(const HVDGroupViewQt&) = delete;

public slots:
    void delete_pressed();
    void confirm_delete(string button);
    void add_pressed();
    void prayButton_pressed();
    void email_pressed();
    void email_closed(int result);
    void people_pressed();
    void on_personList_idSelected();
    void person_selected(HVId id);
    void prayer_closed(int result);

private:
    void setup_ui(QWidget* page);
    void set_up_buttons();
    HVVezaz* vezaz() const;
    void fill_members(HVVezaz* database);
    void proposed_recipients(HVVezaz* database);

    HVDGroup* m_group;
    std::vector<int> m_emailIds;

    QVBoxLayout* verticalLayout_3;
    HVButtonBoxQt* mButtonBox;
    QVBoxLayout* verticalLayout_2;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    QLabel* nameField;
    QLabel* urgencyLabel;
    QLabel* urgencyField;
    QLabel* prayerTypeLabel;
    QLabel* prayerTypeField;
    QHBoxLayout* horizontalLayout;
    HVTreeWidgetQt* personList;
    QVBoxLayout* verticalLayout;
    QPushButton* addButton;
    HVButtonBoxQt* buttonBox;
};

#endif
