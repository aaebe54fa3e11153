// The prayer group page: its members and their prayers, praying for the group, the e-mail
// to its members, adding and deleting.
#include "LibVezaz/qt/hvdgroupviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/prayer/hvdgroupprayerqt.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Shows one prayer group with its members and runs the actions offered on it. The paging view
// hands over the group through set_group, and update_display then fills the labels and the member
// list from the database. The button slots first check that there is an entry, then do their work
// inside run_step, so that errors are shown there and the slot sees only a severity. The page
// keeps HVDPrayer's current prayer group in step with the group it shows, and it holds the e-mail
// recipients in m_emailIds between opening and closing the mail dialog. It asks its host to close
// by emitting widget_closed.
const char kDeleteAnswer[] = "Delete#Shortcut:d";
const char kContactIcon[] = ":/HVVezazImages/images/32/Contact.png";
const char kSeparator[] = "===================================\n";

QString tr_group(const char* text) { return QCoreApplication::translate("HVDGroupViewQt", text); }

// A slot's step: a failure or thrown detail is traced and shown; the severity shown.
int run_step(const std::function<int()>& step, const std::string& location) {
    return HVDEntryEditQt::show_step(step, location);
}

// Initialising this constant registers the page class for kind 'D' during static initialisation,
// with set_group as the method that receives each group to show.
const bool s_registered =
    HVDEntryViewQt::register_page_class<HVDGroupViewQt, HVDGroup, &HVDGroupViewQt::set_group>('D', "group");

}  // namespace

// m_group stays null until set_group runs, which the destructor and the slots have to allow for.
// setup_ui comes first because set_up_buttons fills the button box it creates.
HVDGroupViewQt::HVDGroupViewQt(QWidget* parent) : HVDEntryViewBaseQt(parent), m_group(nullptr) {
    setup_ui(this);
    set_up_buttons();
}

HVDGroupViewQt::~HVDGroupViewQt() {
    // The current prayer group is static state shared beyond this page, so it is reset to -1 here.
    // A page that never received a group leaves it alone, since it may belong to another page.
    if (m_group != nullptr) HVDPrayer::set_current_prayer_group(-1);
}

void HVDGroupViewQt::setup_ui(QWidget* page) {
    if (page->objectName().isEmpty()) page->setObjectName("HVDGroupViewQt");
    page->resize(263, 375);
    page->setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_3 = new_tight_layout(page, "verticalLayout_3");
    mButtonBox = new_raised_button_box(page, "mButtonBox");
    verticalLayout_3->addWidget(mButtonBox);
    verticalLayout_2 = named(new QVBoxLayout(), "verticalLayout_2");
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(10, 10, 10, 10);
    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setVerticalSpacing(4);
    // Each label is created and put in its grid cell together, with names in column 0 and values
    // in column 1.
    auto label = [&](const char* name, int row, int column) {
        auto* made = named(new QLabel(page), name);
        gridLayout->addWidget(made, row, column);
        return made;
    };
    nameLabel = label("nameLabel", 0, 0);
    nameField = label("nameField", 0, 1);
    urgencyLabel = label("urgencyLabel", 1, 0);
    urgencyField = label("urgencyField", 1, 1);
    prayerTypeLabel = label("prayerTypeLabel", 2, 0);
    prayerTypeField = label("prayerTypeField", 2, 1);
    verticalLayout_2->addLayout(gridLayout);
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    personList = named(new HVTreeWidgetQt(page), "personList");
    personList->setColumnCount(2);
    personList->setRootIsDecorated(false);
    personList->setItemsExpandable(false);
    personList->header()->setStretchLastSection(true);
    // The header starts hidden and is shown by fill_members, so an unfilled list has no column
    // titles.
    personList->header()->setVisible(false);
    horizontalLayout->addWidget(personList);
    verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(0);
    addButton = named(new QPushButton(page), "addButton");
    addButton->setMaximumSize(40, 40);
    addButton->setIcon(QIcon(":/LibGui/images/32/Add.png"));
    addButton->setFlat(true);
    verticalLayout->addWidget(addButton);
    // The expanding spacer below the add button holds it at the top of the column beside the list.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);
    verticalLayout_3->addLayout(verticalLayout_2);
    buttonBox = new_raised_button_box(page, "buttonBox");
    verticalLayout_3->addWidget(buttonBox);

    page->setWindowTitle(tr_group("Group Details"));
    nameLabel->setText(tr_group("Name"));
    nameField->setText(tr_group("Group Name"));
    urgencyLabel->setText(tr_group("Default Schedule"));
    // A sample text that update_display replaces with the group's urgency or with "Not Set".
    urgencyField->setText(tr_group("Score 6 < 1"));
    urgencyField->setToolTip(tr_group(
        "<html><head/><body><p>When you add a prayer for someone in this group, then set the urgency of the "
        "prayer to this value by default.</p><p>This is only used if you are using the group prayer "
        "function.</p></body></html>"));
    prayerTypeLabel->setText(tr_group("Default Prayer Type"));
    prayerTypeField->setText(tr_group("Prayer"));
    personList->setHeaderLabels({tr_group("Group Members"), tr_group("Prayer")});
    personList->setToolTip(tr_group("<html><head/><body><p>A list of the people in this group.</p></body></html>"));
    addButton->setToolTip(
        tr_group("<html><head/><body><p>Lets you add another person to the group.</p></body></html>"));
    addButton->setShortcut(QKeySequence(tr_group("Ctrl+I")));
    // Links on_personList_idSelected to the list through its object name "personList", so the name
    // and the slot have to be changed together.
    QMetaObject::connectSlotsByName(page);
}

void HVDGroupViewQt::set_up_buttons() {
    buttonBox->set_linked_box(mButtonBox);
    // The slot texts begin with "1" because that is the prefix Qt's SLOT macro puts before a
    // signature. They are matched only at run time, so renaming one of these slots without its
    // text still compiles but leaves the button without effect.
    buttonBox->add_button(std::string(), ":/HVVezazImages/images/32/Pray.png", "Start praying for this group.", true,
                          false, "1prayButton_pressed( )", "Shift+Y", this);
    buttonBox->add_button(std::string(), ":/LibGui/images/32/Email.png",
                          "Email the prayers to the people in this group.", true, false, "1email_pressed( )",
                          "Shift+E", this);
    buttonBox->add_button(std::string(), ":/LibGui/images/32/Person.png",
                          "Show the full list of people\n(Lets you add prayers for people outside this group.)", true,
                          true, "1people_pressed( )", "Shift+V,P", this);
    buttonBox->add_edit_button("1edit_pressed( )", "Edit the group details.", false, this);
    buttonBox->add_delete_button("1delete_pressed( )", "Delete this group.", false, this);
    buttonBox->add_help_button(this, "prayer_group.html", "This page lets you view the details of a prayer group.");
    connect(addButton, SIGNAL(clicked()), this, SLOT(add_pressed()));
    personList->m_columnSpec.set_mode(1);
}

std::ostream& HVDGroupViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerGroupDetailsQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

// Gives null when there is no database or it is of another class; update_display relies on this to
// leave the page unfilled instead of failing.
HVVezaz* HVDGroupViewQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

int HVDGroupViewQt::set_group(HVDatabase* database, HVDGroup* group, int index, int count, HVDEntryViewQt* owner) {
    m_group = group;
    if (is_error(init_view(database, group, index, count, owner, buttonBox))) return trace_error(HV_LOCATION);
    // Set only after init_view has succeeded. A null group is recorded as -1, the same value the
    // destructor uses for no current group.
    HVDPrayer::set_current_prayer_group(group == nullptr ? -1 : group->id());
    return HVErrC_ok;
}

// ---------------------------------------------------------------- redraw

std::map<int, HVDGroupViewQt::MemberCounts> HVDGroupViewQt::member_counts(HVVezaz* database, int groupId) {
    // Walks all prayers once and counts for every person, so that fill_members does not have to
    // search the prayers again for each member. The two counts differ in scope: inGroup takes only
    // prayers of the given group, contact takes flagged prayers of any group. If person 7 has two
    // prayers in group 3 and a flagged one in group 5, the counts for group 3 are inGroup 2 and
    // contact 1.
    std::map<int, MemberCounts> counts;
    HVPrayerMgr* prayers = database->prayer_mgr();
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        const HVDPrayer* prayer = prayers->prayer_at(i);
        if (prayer == nullptr) continue;
        // The map creates a person's entry at zero on first use, so a person whose prayers match
        // neither test still has an entry, holding two zeros.
        MemberCounts& person = counts[prayer->person_id()];
        if (prayer->prayer_group() == groupId) ++person.inGroup;
        if (prayer->has_contact_flag()) ++person.contact;
    }
    return counts;
}

int HVDGroupViewQt::update_display() {
    HVVezaz* database = vezaz();
    if (!has_entry(m_group) || database == nullptr) return HVErrC_ok;
    // Repeated on each redraw, because the value is shared and may have been changed since
    // set_group.
    HVDPrayer::set_current_prayer_group(m_group->id());
    nameField->setText(QString::fromStdString(m_group->display_name()));
    const HVDPrayerSchedule& schedule = m_group->schedule();
    // A group may hold a schedule without using it; the field then says "Not Set", although the
    // label beside it still comes from that schedule.
    const std::string scheduleText = m_group->use_schedule() ? schedule.urgency_text() : std::string("Not Set");
    urgencyLabel->setText(QString::fromStdString(schedule.urgency_label()));
    urgencyField->setText(QString::fromStdString(scheduleText));
    // A negative type means the group has no default, and both the label and the value are hidden
    // so that no empty row is left.
    const bool hasType = m_group->prayer_type() >= 0;
    prayerTypeField->setVisible(hasType);
    prayerTypeLabel->setVisible(hasType);
    if (hasType)
        prayerTypeField->setText(QString::fromStdString(database->prayer_mgr()->type_name(m_group->prayer_type())));
    fill_members(database);
    return HVErrC_ok;
}

// Rebuilds the list from nothing: rows are added between begin_fill and end_fill, then sorted by
// name, and a hint row is added when no member could be listed.
void HVDGroupViewQt::fill_members(HVVezaz* database) {
    personList->header()->show();
    personList->begin_fill();
    HVPersonMgr* people = database->person_mgr();
    const HVIdString members = people->group_people_list(m_group->id());
    const std::map<int, MemberCounts> counts = member_counts(database, m_group->id());
    for (int i = 0; i < members.size(); ++i) {
        const int personId = members.id_at(i).m_id;
        const HVDPerson* person = people->find_person(personId);
        // A member id that no longer leads to a person is passed over, so the list can be shorter
        // than the stored membership.
        if (person == nullptr) continue;
        const auto found = counts.find(personId);
        // A member without any prayers is absent from the map and gets zero counts; the lookup
        // uses find because the map is const and must not grow.
        const MemberCounts count = found == counts.end() ? MemberCounts() : found->second;
        // A count of zero is shown as an empty cell, so 3 appears as "3" and 0 as nothing.
        const std::string inGroup = count.inGroup == 0 ? std::string() : std::to_string(count.inGroup);
        QTreeWidgetItem* row = personList->add_item(HVId(personId, -1, -1), person->full_name(), inGroup);
        // The icon sits in the prayer column and can appear beside an empty count, since the
        // flagged prayer may belong to another group.
        if (row != nullptr && count.contact > 0) row->setIcon(1, QIcon(kContactIcon));
    }
    personList->end_fill();
    personList->sortItems(0, Qt::AscendingOrder);
    if (personList->topLevelItemCount() > 0) return;
    // The hint row carries the id -1, which on_personList_idSelected refuses, so clicking it opens
    // nothing. It is added after the emptiness test, which would otherwise count it as a member.
    QTreeWidgetItem* placeholder = personList->add_item(HVId(-1, -1, -1), "Press '+' to add people to the list...");
    if (placeholder != nullptr) placeholder->setForeground(0, QBrush(QColor(255, 0, 0, 255), Qt::SolidPattern));
}

// ---------------------------------------------------------------- members

void HVDGroupViewQt::add_pressed() {
    if (!has_entry(m_group)) return;
    run_step(
        [this] {
            // The chosen person does not come back from this call but through the person_selected
            // slot, named here by its text signature.
            if (is_error(HVDPersonListQt::select_person(
                    vezaz(), -1, std::string(), HVSlotQt(this, "1person_selected( HVId )"),
                    "Select a person to add to the group,\nor '+' to add a new person.",
                    "Enter the name to add to the group.", dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDGroupViewQt::person_selected(HVId id) {
    // The group is checked again because the choice arrives in a separate call, and a negative id
    // means there is no person to add.
    if (!has_entry(m_group) || id.m_id < 0) return;
    HVDPerson* person = vezaz()->person_mgr()->find_person(id.m_id);
    if (person == nullptr) return;
    // Membership is recorded on the person, not on the group, and the redraw then reads it back
    // through group_people_list.
    person->add_group(m_group->id());
    run_step([this] { return update_display(); }, HV_LOCATION);
}

void HVDGroupViewQt::on_personList_idSelected() {
    if (!has_entry(m_group) || personList->m_selectedIds.size() == 0) return;
    // With several rows selected, only the first one is opened.
    const int personId = personList->m_selectedIds.first_id();
    // The placeholder row and a person gone since the redraw open nothing.
    if (personId < 0 || vezaz()->person_mgr()->find_person(personId) == nullptr) return;
    run_step(
        [this, personId] {
            if (is_error(HVDEntryViewDlgQt::view_entry(vezaz(), HVId(personId, -1, -1), true, HVSlotQt(),
                                                       HVWidgetMgrQt::top_dialog(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDGroupViewQt::people_pressed() {
    if (!has_entry(m_group)) return;
    run_step(
        [this] {
            // Unlike add_pressed, no slot is passed, because the people picked here are prayed for
            // and do not become members.
            if (is_error(HVDPersonListQt::open(vezaz(), std::string(), "Select a non group member to add a prayer for.",
                                               "Enter the name of the person to pray for.", dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

// ---------------------------------------------------------------- praying

void HVDGroupViewQt::prayButton_pressed() {
    if (!has_entry(m_group)) return;
    const int groupId = m_group->id();
    const int severity = run_step(
        [this, groupId] {
            if (is_error(HVDGroupPrayerQt::open(vezaz(), groupId, dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // After a failure there may be no prayer dialog to follow, so nothing is connected.
    if (severity >= 2) return;
    // Only the group prayer dialog's end matters, not that of the window hosting this page.
    if (auto* prayer = qobject_cast<HVDGroupPrayerQt*>(HVWidgetMgrQt::top_dialog(this)))
        connect(prayer, &HVDialogQt::finished_closing, this, &HVDGroupViewQt::prayer_closed, Qt::QueuedConnection);
}

void HVDGroupViewQt::prayer_closed(int result) {
    // Only a finished prayer session closes this page as well; after any other result the group
    // stays on view.
    if (result == HVErrC_okFinished) emit widget_closed(HVErrC_okFinished);
}

// ---------------------------------------------------------------- e-mail

std::string HVDGroupViewQt::email_body(HVVezaz* database, const HVDGroup* group) {
    // The text is a heading with the group's name and today's date, an empty line, and then for
    // each prayer of this group a separator line followed by its share text, in the order the
    // prayer manager holds them. With no matching prayers only the heading remains.
    std::string body = "Prayers for " + group->display_name() + " on " + HVDate::now().format("%D") + "\n\n";
    HVPrayerMgr* prayers = database->prayer_mgr();
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        const HVDPrayer* prayer = prayers->prayer_at(i);
        if (prayer == nullptr || prayer->prayer_group() != group->id()) continue;
        body += kSeparator;
        body += prayers->share_text(prayer, false);
    }
    return body;
}

void HVDGroupViewQt::proposed_recipients(HVVezaz* database) {
    // The list saved with the group wins whenever it is not empty: a saved list of 4 and 9 is
    // proposed unchanged even if member 12 also has an address. Only an empty one is replaced by
    // the members who have an e-mail address.
    m_emailIds = m_group->email_list();
    if (!m_emailIds.empty()) return;
    HVPersonMgr* people = database->person_mgr();
    const HVIdString members = people->group_people_list(m_group->id());
    for (int i = 0; i < members.size(); ++i) {
        const HVDPerson* person = people->find_person(members.id_at(i).m_id);
        if (person != nullptr && !person->email().empty()) m_emailIds.push_back(person->id());
    }
}

void HVDGroupViewQt::email_pressed() {
    if (!has_entry(m_group)) return;
    // Its mail would hold only the heading.
    if (!HVDGroupPrayerQt::has_prayers(vezaz(), m_group->id())) {
        HVMessageBoxQt::show_message("Send by E-mail", HVDGroupPrayerQt::no_prayers_text(m_group->display_name()),
                                     this);
        return;
    }
    run_step(
        [this] {
            HVVezaz* database = vezaz();
            proposed_recipients(database);
            // The dialog receives a pointer to m_emailIds, so the list has to be a member: a local
            // one would be gone by the time email_closed reads it.
            if (is_error(HVDPrayerEmailQt::open(m_database, m_group->display_name(), email_body(database, m_group),
                                                &m_emailIds, HVSlotQt(this, "1email_closed( int )"), this)))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDGroupViewQt::email_closed(int result) {
    // Any result other than plain success leaves the group's saved list as it was.
    if (!has_entry(m_group) || result != HVErrC_ok) return;
    // Saving the list here makes it the proposal for the next mail, ahead of the members'
    // addresses.
    m_group->set_email_list(m_emailIds);
}

// ---------------------------------------------------------------- delete

void HVDGroupViewQt::delete_pressed() {
    if (!has_entry(m_group)) return;
    const std::string name = m_group->display_name();
    // A group with members is refused before the question is asked, so the user never confirms a
    // deletion that cannot go ahead.
    if (vezaz()->person_mgr()->group_member_count(m_group->id()) > 0) {
        HVMessageBoxQt::show_message("Delete Group",
                                     name + " still has members.   You need to remove them before trying again.", this);
        return;
    }
    // The answer arrives in confirm_delete as the text of the chosen button, which is why
    // kDeleteAnswer serves both as the button offered here and as the value compared there.
    HVMessageBoxQt::ask(this, &HVDGroupViewQt::confirm_delete, "Delete Group",
                        "Are you sure you want to delete " + name + "?", kDeleteAnswer, "Cancel#Escape", this);
}

void HVDGroupViewQt::confirm_delete(string button) {
    // The entry is tested again because the answer comes in a later call, and any text other than
    // the delete button's counts as a refusal.
    if (!has_entry(m_group) || button != kDeleteAnswer) return;
    const int groupId = m_group->id();
    const int severity = run_step(
        [this, groupId] {
            if (is_error(vezaz()->person_mgr()->delete_group(groupId))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // The host is told of the deletion only when nothing of severity 2 or more came of it;
    // otherwise the page stays open on the group.
    if (severity < 2) emit widget_closed(HVErrC_okDelete);
}
