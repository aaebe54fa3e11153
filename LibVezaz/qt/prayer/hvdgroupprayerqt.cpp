// Praying together for a prayer group: its list of prayers to pray and prayed, ticked off
// one by one.
#include "LibVezaz/qt/prayer/hvdgroupprayerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Lists one prayer group's prayers in a dialog and lets them be opened or ticked off. open creates
// the dialog and makes its group the current one through a static setting on HVDPrayer, which the
// destructor resets to -1. update_display rebuilds the list from the prayer manager and works out
// m_allPrayed on the way. A click on a summary goes through do_pray_from to the praying page,
// while a tick goes through do_tick, which changes the prayer and then redraws. close_pressed
// turns the last computed m_allPrayed into the dialog's result, so that flag is only as fresh as
// the last redraw.
HVDGroupPrayerQt::HVDGroupPrayerQt(HVVezaz* database, int groupId, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_groupId(groupId),
      m_verticalLayout2(nullptr),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_verticalLayout(nullptr),
      m_prayerList(nullptr),
      m_emptyLabel(nullptr),
      m_buttonBox(nullptr),
      m_allPrayed(false) {
    // The widgets have to exist first, because setup_dialog links the two button boxes and
    // connects to the list.
    setup_form();
    setup_dialog();
}

// Also clears the group set by open when opening fails, since the dialog is then deleted.
HVDGroupPrayerQt::~HVDGroupPrayerQt() { HVDPrayer::set_current_prayer_group(-1); }

void HVDGroupPrayerQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVDGroupPrayerQt");
    resize(275, 415);
    setWindowTitle("Group Prayer");
    m_verticalLayout2 = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_verticalLayout2->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_verticalLayout = new_tight_layout(m_mainFrame, "verticalLayout");
    m_prayerList = named(new HVSelectListQt(m_mainFrame), "prayerList");
    m_prayerList->setRootIsDecorated(false);
    m_prayerList->setItemsExpandable(false);
    // Setting two labels gives the tree its two columns, tick box and summary, even though the
    // header itself is hidden on the next line.
    m_prayerList->setHeaderLabels({"1", "Summary"});
    m_prayerList->header()->setVisible(false);
    m_prayerList->setToolTip(
        "<html><head/><body><p>The list of prayers for this group.</p><p>Click on the prayer summary to see the "
        "details (so you can pray).</p><p>Tick the tick box if someone else has prayed the prayer.</p><p>Prayed "
        "prayers move to the bottom of the list.</p></body></html>");
    m_verticalLayout->addWidget(m_prayerList);
    m_emptyLabel = named(new QLabel(m_mainFrame), "emptyLabel");
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setMargin(12);
    m_emptyLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // List and label share the frame, and update_display shows one of them at a time; until the
    // first redraw the list is the visible one.
    m_emptyLabel->hide();
    m_verticalLayout->addWidget(m_emptyLabel);
    m_verticalLayout2->addWidget(m_mainFrame);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_verticalLayout2->addWidget(m_buttonBox);
    // The slot's name fits Qt's automatic on_object_signal pattern, but it is connected by hand
    // here. Calling connectSlotsByName as well would run it twice for one click.
    connect(m_prayerList, &HVTreeWidgetQt::idColSelected, this, &HVDGroupPrayerQt::on_prayerList_idColSelected);
}

void HVDGroupPrayerQt::setup_dialog() {
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVDGroupPrayerQt::close_pressed, "Finished praying.", true);
    m_buttonBox->add_help_button(this, "prayer_group_prayer.html", "This page lets you pray in a prayer group.");
    // Only the m_id part of the HVId is passed on, as update_display adds its rows with the prayer
    // id there and -1 in the other two parts.
    connect(m_prayerList, &HVTreeWidgetQt::id_ticked, this,
            [this](HVId id, bool ticked) { checkbox_checked(id.m_id, ticked); });
    m_prayerList->m_columnSpec.set_mode(1);
}

std::ostream& HVDGroupPrayerQt::dump(std::ostream& out, int indent) const {
    HVDump d("GroupPrayerQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

bool HVDGroupPrayerQt::has_prayers(HVVezaz* database, int groupId) {
    HVPrayerMgr* prayers = database->prayer_mgr();
    // Stops at the first match and ignores whether the prayer is still to be prayed, so a group
    // whose prayers are all prayed still counts as having some.
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        const HVDPrayer* prayer = prayers->prayer_at(i);
        if (prayer != nullptr && prayer->prayer_group() == groupId) return true;
    }
    return false;
}

std::string HVDGroupPrayerQt::no_prayers_text(const std::string& groupName) {
    return groupName +
           " has no group prayers yet. Only prayers added from the group's page belong to the group: on that page, "
           "click a member and add a prayer for them.";
}

int HVDGroupPrayerQt::open(HVVezaz* database, int groupId, QWidget* parent) {
    // The QPointer becomes null if the dialog is deleted while it is being opened, so the failure
    // branch below cannot touch a dead object.
    QPointer<HVDGroupPrayerQt> dialog = new HVDGroupPrayerQt(database, groupId, parent);
    // Set before the widget is opened, so that whatever runs during opening already sees this
    // group as the current one.
    HVDPrayer::set_current_prayer_group(groupId);
    if (is_error(HVWidgetMgrQt::open_widget(dialog, true, false))) {
        const int status = trace_error(HV_LOCATION);
        if (dialog) dialog->deleteLater();
        return status;
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------- drawing

// Prayers still to pray first, then the prayed ones, ticked; each block by text.
int HVDGroupPrayerQt::update_display() {
    // Repeated on every redraw, so the current group is this dialog's again even if it was changed
    // after open.
    HVDPrayer::set_current_prayer_group(m_groupId);
    // Starts true and is cleared by the first prayer still to pray. A group without prayers
    // therefore leaves it true, which is why close_pressed also checks the row count.
    m_allPrayed = true;
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    std::vector<std::pair<std::string, HVDPrayer*>> rows;
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        HVDPrayer* prayer = prayers->prayer_at(i);
        if (prayer == nullptr || prayer->prayer_group() != m_groupId) continue;
        rows.emplace_back(m_database->person_mgr()->person_name(prayer->person_id()) + ": " + prayer->display_name(),
                          prayer);
        if (prayer->to_pray_now(true, true)) m_allPrayed = false;
    }
    // Only the text is compared, never the pointers, and the stable sort keeps prayers with equal
    // text in the manager's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::pair<std::string, HVDPrayer*>& a, const std::pair<std::string, HVDPrayer*>& b) {
                         return a.first < b.first;
                     });
    m_prayerList->begin_fill();
    // The ticks follow what was prayed, whatever was ticked before.
    m_prayerList->m_tickedIds.clear();
    // Two passes over the sorted rows make the two blocks. With A prayed, B and C still to pray,
    // the first pass adds B and C unticked and the second adds A ticked.
    for (bool prayedPass : {false, true})
        for (const auto& row : rows)
            if (row.second->to_pray_now(true, true) != prayedPass)
                m_prayerList->add_choice(HVId(row.second->id(), -1, -1), row.first, prayedPass);
    if (is_error(m_prayerList->end_fill())) return trace_error(HV_LOCATION);
    // An empty pane would leave the user guessing what belongs to a group.
    const HVDGroup* group = m_database->person_mgr()->find_group(m_groupId);
    // If the group itself cannot be found there is no name for the text, so the label stays hidden
    // and the empty list is shown.
    if (rows.empty() && group != nullptr)
        m_emptyLabel->setText(QString::fromStdString(no_prayers_text(group->display_name())));
    m_emptyLabel->setVisible(rows.empty() && group != nullptr);
    // isVisibleTo tells whether the label would show once the dialog does. Plain isVisible is
    // false before the dialog is on screen and would bring up the list beside the label.
    m_prayerList->setVisible(!m_emptyLabel->isVisibleTo(this));
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

int HVDGroupPrayerQt::do_pray_from(int column) {
    // Column 0 holds the tick box, which do_tick handles; only a click on the summary opens a
    // prayer.
    if (column <= 0 || m_prayerList->m_selectedIds.size() == 0) return HVErrC_ok;
    const int id = m_prayerList->m_selectedIds.first_id();
    const HVIdList ids = m_prayerList->top_level_ids();
    // The search key must be built exactly as in update_display, with -1 in the last two parts, to
    // match a row.
    const int index = ids.index_of(HVId(id, -1, -1));
    if (index < 0) return HVErrC_ok;
    // The whole list goes along with the start index, in displayed order, rather than just the
    // clicked prayer.
    if (is_error(HVDPrayerPrayQt::open(m_database, ids, index, true, -1, this))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDGroupPrayerQt::on_prayerList_idColSelected(int column) {
    guard_slot([this, column] { return do_pray_from(column); }, HV_LOCATION);
}

// Ticked: someone else prayed it. Unticked: it is to be prayed today again.
int HVDGroupPrayerQt::do_tick(int id, bool ticked) {
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    HVDPrayer* prayer = prayers->find_prayer(id);
    const HVDPrayerType* type = prayer != nullptr ? prayers->find_prayer_type(prayer->type_id()) : nullptr;
    // Covers both a prayer that no longer exists and one whose type cannot be found; max_score
    // below needs the type.
    if (type == nullptr) return HVErrC_ok;
    if (ticked)
        prayers->mark_prayed(type->max_score(), prayer);
    else
        prayers->set_prayer_selection(1, prayer);
    // The redraw moves the prayer to its new block and recomputes m_allPrayed.
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDGroupPrayerQt::checkbox_checked(int id, bool ticked) {
    guard_slot([this, id, ticked] { return do_tick(id, ticked); }, HV_LOCATION);
}

void HVDGroupPrayerQt::close_pressed() {
    // The finished result needs at least one row and nothing left to pray; otherwise closing gives
    // the plain Ok.
    const int result = m_prayerList->topLevelItemCount() > 0 && m_allPrayed ? HVErrC_okFinished : HVErrC_ok;
    guard_slot([this, result] { return close_dialog(result, false); }, HV_LOCATION);
}
