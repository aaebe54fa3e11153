#ifndef HVDPERSONVIEWQT_H
#define HVDPERSONVIEWQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntryViewQt;
class HVDPerson;
class HVLabelQt;
class HVPersonMgr;
class HVPrayerMgr;
class HVTreeWidgetQt;
class HVVezaz;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The widgets of the person page's form.
struct HVDPersonViewUi {
    QVBoxLayout* verticalLayout = nullptr;
    HVButtonBoxQt* mButtonBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    HVLabelQt* nameField = nullptr;
    HVLabelQt* emailLabel = nullptr;
    HVLabelQt* encLabel = nullptr;
    HVLabelQt* encField = nullptr;
    QLabel* reminderLabel = nullptr;
    QFrame* reminderGroup = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    HVLabelQt* reminderField = nullptr;
    QPushButton* contactedButton = nullptr;
    QPushButton* timeButton = nullptr;
    QPushButton* urlButton = nullptr;
    HVLabelQt* groupLabel = nullptr;
    HVLabelQt* groupField = nullptr;
    HVTreeWidgetQt* eventList = nullptr;
    HVTreeWidgetQt* prayerList = nullptr;
    HVButtonBoxQt* buttonBox = nullptr;
};

// The page that shows one person inside the paging entry view: name, e-mail,
// how often and when the person is next to be contacted, the person's groups,
// the open events of the person's prayers and the prayers themselves. From it
// the user records a contact, sets the next one, opens the contact link, adds,
// opens, marks and deletes prayers, and deletes the person.
class HVDPersonViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT
public:
    explicit HVDPersonViewQt(QWidget* parent);
    ~HVDPersonViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // Run by the paging view each time it shows a person in this page.
    int set_person(HVDatabase* database, HVDPerson* person, int index, int count, HVDEntryViewQt* owner);

    const HVDPersonViewUi& ui() const { return m_ui; }
    // The person shown, null before the first set-up.
    HVDPerson* person() const;
    QPushButton* add_button() const { return m_addButton; }
    QPushButton* delete_button() const { return m_deleteButton; }
    QPushButton* edit_button() const { return m_editButton; }
    QPushButton* review_button() const { return m_reviewButton; }
    QPushButton* pray_button() const { return m_prayButton; }

    HVDPersonViewQt(const HVDPersonViewQt&) = delete;
    HVDPersonViewQt& operator=(const HVDPersonViewQt&) = delete;

public slots:
    void delete_pressed();
    void confirm_delete(string answer);
    void confirm_delete_prayer(string answer, HVIdList ids);
    void addButton_pressed();
    void on_prayerList_idSelected();
    void on_eventList_idSelected();
    void mark_review();
    void mark_pray();
    void complete_contact();
    void set_contact_time();
    void reminder_set(HVDate date);
    void url_pressed();
    int do_refresh();

private:
    void build_form();
    void build_reminder_row();
    void add_buttons();
    void size_lists();
    HVVezaz* vezaz() const;
    HVPersonMgr* person_mgr() const;
    HVPrayerMgr* prayer_mgr() const;
    // Runs a slot's step when the page shows a person; shows what failed.
    // The severity shown.
    int person_step(const std::function<int()>& step, const std::string& location);
    // The ticked prayers to pray today (and first marked for review when asked);
    // then the list leaves its selection mode and the page redraws.
    int mark_ticked(bool review);
    // Redraw steps.
    void show_buttons();
    void show_contact();
    void show_groups();
    int fill_prayers();
    void fill_events();

    HVDPersonViewUi m_ui;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_editButton;
    QPushButton* m_reviewButton;
    QPushButton* m_prayButton;
};

#endif
