// The prayer list of one type after another: its form and buttons, and viewing, adding,
// editing, marking, reviewing and deleting prayers.
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QFrame>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shows the prayers of one type at a time and lets the user view, add, edit, mark, review and
// delete them. open() takes a queue of type ids, and next_type() moves the front one into
// m_typeId, which the drawing and the actions then use. m_review switches between the plain list
// and the review list, affecting the fill, the label and the Start Review button. The slots pass
// their work to do_ methods through guard_slot, and those that change data end in
// update_display(), which rebuilds the whole list. When a review ends, the next queued type is
// shown, or the dialog closes if none is left.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";

// Severity 2 is the limit at which an action is abandoned. A lower status lets it carry on and
// redraw the list.
bool stops(int status) { return status_severity(status) >= 2; }

}  // namespace

// m_typeId stays -1 until next_type() takes an id from the queue, so that call has to come before
// the first update_display(). The form is built before setup_list(), which uses the tree and both
// button boxes.
HVDPrayerListQt::HVDPrayerListQt(HVVezaz* database, std::vector<int> typeIds, bool review, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_typeQueue(std::move(typeIds)),
      m_typeId(-1),
      m_review(review),
      m_verticalLayout(nullptr),
      m_mButtonBox(nullptr),
      m_guideForm(nullptr),
      m_reviewFrame(nullptr),
      m_verticalLayout2(nullptr),
      m_reviewLabel(nullptr),
      m_prayerList(nullptr),
      m_buttonBox(nullptr),
      m_startReviewButton(nullptr),
      m_reviewButton(nullptr),
      m_prayButton(nullptr),
      m_addButton(nullptr),
      m_deleteButton(nullptr) {
    setup_form();
    setup_list();
}

HVDPrayerListQt::~HVDPrayerListQt() { m_typeQueue.clear(); }

// Builds and lays out the widgets without any prayer data. Names, counts and rows come with
// update_display(), so the label text set here is only a placeholder.
void HVDPrayerListQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVDPrayerListQt");
    resize(279, 367);
    setWindowTitle("Prayer List");
    m_verticalLayout = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_verticalLayout->addWidget(m_mButtonBox);
    m_guideForm = named(new HVGuideFormQt(this), "guideForm");
    m_verticalLayout->addWidget(m_guideForm);
    m_reviewFrame = new_raised_frame(this, "reviewFrame");
    m_reviewFrame->setToolTip(
        "<html><head/><body><p>Shows what you are reviewing, or how many prayers of this type will be prayed each "
        "day.</p><p>The app tries to even out the number of prayers to pray, so if there are lots of a particular "
        "type of prayer, then it will pray more of them each day.</p></body></html>");
    m_verticalLayout2 = new QVBoxLayout(m_reviewFrame);
    m_verticalLayout2->setObjectName("verticalLayout_2");
    m_reviewLabel = named(new HVLabelQt(m_reviewFrame), "reviewLabel");
    m_reviewLabel->setWordWrap(true);
    // The type's name comes from the data file: shown as it is, never as markup.
    m_reviewLabel->setTextFormat(Qt::PlainText);
    m_reviewLabel->setText("Reviewing...");
    m_verticalLayout2->addWidget(m_reviewLabel);
    m_verticalLayout->addWidget(m_reviewFrame);
    m_prayerList = named(new HVTreeWidgetQt(this), "prayerList");
    m_prayerList->setRootIsDecorated(false);
    m_prayerList->setSortingEnabled(true);
    m_prayerList->setAllColumnsShowFocus(true);
    m_prayerList->setWordWrap(false);
    m_prayerList->header()->setVisible(false);
    m_prayerList->header()->setProperty("showSortIndicator", false);
    m_prayerList->setToolTip("<html><head/><body><p>A list of all of this type of prayer.</p></body></html>");
    m_prayerList->offer_csv_export();
    m_verticalLayout->addWidget(m_prayerList);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_verticalLayout->addWidget(m_buttonBox);
    connect(m_prayerList, &HVTreeWidgetQt::idSelected, this, &HVDPrayerListQt::on_prayerList_idSelected);
}

// Gives the finished form its behaviour: buttons, sort order, column sizing, the list's menu and
// the signals that menu raises.
void HVDPrayerListQt::setup_list() {
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_prayerList->add_selection_buttons(m_buttonBox);
    add_buttons();
    m_buttonBox->add_help_button(this, "prayer_list.html", "This page shows a list of prayers for a prayer type.");
    // The sort order follows the mode the dialog was opened in: column 2 descending for a review,
    // column 4 ascending otherwise. Both lie within the six columns, 0 to 5, specified below.
    if (m_review)
        m_prayerList->sortByColumn(2, Qt::DescendingOrder);
    else
        m_prayerList->sortByColumn(4, Qt::AscendingOrder);
    HVColumnSpec& spec = m_prayerList->m_columnSpec;
    spec.set_sizing(true, false, false, 0, 10000, false, false, 0, 10000);
    for (int column = 0; column < 6; ++column) spec.add_column(true, false, 0, 10000);
    m_prayerList->enable_list_menu(true, true, false);
    // Edit and delete from the list's own menu act on the selected prayer, while the Delete button
    // added in add_buttons() acts on the ticked ones.
    connect(m_prayerList, &HVTreeWidgetQt::delete_item, this, &HVDPrayerListQt::delete_pressed);
    connect(m_prayerList, &HVTreeWidgetQt::edit_item, this, &HVDPrayerListQt::edit_pressed);
    // A mode change decides which buttons show, so it needs a full redraw.
    connect(m_prayerList, &HVTreeWidgetQt::mode_changed, this, &HVDPrayerListQt::do_refresh);
    connect(this, &HVDialogQt::swipe_right, this, &HVDPrayerListQt::close_pressed);
}

// Close on the right; the left group is filled at the front, so it reads
// delete, add, pray selected, review selected, Start Review.
void HVDPrayerListQt::add_buttons() {
    m_buttonBox->add_close_button_connected(this, &HVDPrayerListQt::close_pressed, "Close this screen", true);
    // Added first among the left-hand buttons and therefore shown last of them, because each later
    // one goes in front of it. Changing the order of these calls changes the order on screen.
    m_startReviewButton = m_buttonBox->add_button_connected("Start Review", "Start reviewing the prayers.", true, true,
                                                            this, &HVDPrayerListQt::review_pressed, "Shift+R");
    m_reviewButton = m_buttonBox->add_button_connected(":/HVVezazImages/images/32/Review.png",
                                                       "Review the selected prayers.", true, false, this,
                                                       &HVDPrayerListQt::mark_review, "Ctrl+Shift+R");
    m_prayButton = m_buttonBox->add_button_connected(":/HVVezazImages/images/32/Pray.png",
                                                     "Pray for the selected prayers.", true, false, this,
                                                     &HVDPrayerListQt::mark_pray, "Ctrl+Shift+Y");
    m_addButton = m_buttonBox->add_button_connected(":/LibGui/images/32/Add.png", "Add a new prayer.", true, false,
                                                    this, &HVDPrayerListQt::add_pressed, "Ctrl+I");
    m_deleteButton = m_buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Delete the selected prayer.",
                                                       true, false, this, &HVDPrayerListQt::delete_multi, "Del");
}

std::ostream& HVDPrayerListQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerListQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- openers

int HVDPrayerListQt::open(HVVezaz* database, std::vector<int> typeIds, bool review, QWidget* parent) {
    // An empty queue counts as success and opens nothing, since there would be no type to show.
    if (typeIds.empty()) return HVErrC_ok;
    // The QPointer turns null if the dialog is destroyed while a failing open_widget() runs, so
    // the cleanup below cannot touch a deleted object.
    QPointer<HVDPrayerListQt> list = new HVDPrayerListQt(database, std::move(typeIds), review, parent);
    // Takes the first type before the dialog is shown, since drawing needs a valid m_typeId. With
    // ids 4 and 7, this leaves m_typeId at 4 and only 7 in the queue.
    list->next_type();
    if (is_error(HVWidgetMgrQt::open_widget(list, false, false))) {
        const int status = trace_error(HV_LOCATION);
        if (list) list->deleteLater();
        return status;
    }
    return HVErrC_ok;
}

// A queue of one id: next_type() empties it at once, so finishing a review of this type closes the
// dialog.
int HVDPrayerListQt::open_type(HVVezaz* database, int typeId, bool review, QWidget* parent) {
    if (is_error(open(database, std::vector<int>{typeId}, review, parent))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Takes the front id off the queue. On an empty queue the current type stays, so callers that must
// tell the end of the queue test m_typeQueue themselves first.
void HVDPrayerListQt::next_type() {
    if (m_typeQueue.empty()) return;
    m_typeId = m_typeQueue.front();
    m_typeQueue.erase(m_typeQueue.begin());
    // In review mode a type is marked as reviewed when it comes up, not when its last prayer has
    // been viewed. Closing the dialog halfway does not undo that.
    if (!m_review) return;
    HVDPrayerType* type = m_database->prayer_mgr()->find_prayer_type(m_typeId);
    if (type != nullptr) type->mark_reviewed();
}

// ---------------------------------------------------------------- drawing

std::string HVDPrayerListQt::daily_text(const std::string& typeName, int dailyCount) {
    // A negative count is not an amount but the case where only prayers with a fixed schedule are
    // prayed. With the type name Family, -1 gives that sentence, 0 says they are not prayed each
    // day, 1 gives "Will pray 1 Family prayer each day." and 3 gives "Will pray 3 Family prayers
    // each day."
    if (dailyCount < 0) return "Only " + typeName + " prayers that have a fixed schedule will be prayed.";
    if (dailyCount == 0) return "The " + typeName + " prayers are not prayed each day.";
    // The type's name stays as the user wrote it: an added "s" made "Familys".
    return "Will pray " + std::to_string(dailyCount) + " " + typeName + (dailyCount == 1 ? " prayer" : " prayers") +
           " each day.";
}

// Refills the tree for m_typeId and then sets everything that depends on the mode, the type or the
// review flag. It can be called after any change, as it reads the current state afresh each time.
int HVDPrayerListQt::update_display() {
    m_prayerList->viewport()->setFixedWidth(m_prayerList->width());
    if (is_error(fill_prayer_tree(m_prayerList, m_database, -1, m_typeId, !m_review, true, false, m_review, true, true,
                                  true)))
        return trace_error(HV_LOCATION);
    draw_buttons();
    draw_guide();
    draw_review_label();
    return HVErrC_ok;
}

// Mode 0 is plain browsing; any other value means the user is ticking rows. The actions on several
// prayers show only while ticking, and Add only while browsing. The buttons must exist by now,
// which the constructor ensures.
void HVDPrayerListQt::draw_buttons() {
    const bool selecting = m_prayerList->mode() != 0;
    m_reviewButton->setVisible(selecting);
    m_prayButton->setVisible(selecting);
    m_deleteButton->setVisible(selecting);
    m_addButton->setVisible(!selecting);
}

void HVDPrayerListQt::draw_guide() {
    const std::string page = "prayer_guide_list.html";
    // The closed state is asked for at each redraw, so a guide the user has closed is not brought
    // back by the next refresh.
    if (m_guideForm->is_closed(page)) {
        m_guideForm->hide();
        return;
    }
    m_guideForm->set_page(page, true);
    m_guideForm->setMinimumHeight(260);
    m_guideForm->show();
}

// The name is looked up at each redraw because next_type() can change the type while the dialog is
// open. Start Review depends on m_review alone, which is why it is set here and not with the
// buttons that follow the tick mode.
void HVDPrayerListQt::draw_review_label() {
    const HVPrayerMgr* prayers = m_database->prayer_mgr();
    const std::string name = prayers->type_name(m_typeId);
    m_startReviewButton->setVisible(m_review);
    m_reviewFrame->show();
    if (m_review)
        HVLabelQt::set_text(m_reviewLabel, "Reviewing " + name);
    else
        HVLabelQt::set_text(m_reviewLabel, daily_text(name, prayers->daily_prayer_quota(m_typeId)));
}

// The slots: viewing, adding, editing, marking, deleting and the review of a
// queue of prayer types.
HVDPrayer* HVDPrayerListQt::selected_prayer() const {
    // Null means either that nothing is selected or that the selected id no longer belongs to a
    // prayer. Callers have to allow for both.
    if (m_prayerList->m_selectedIds.size() == 0) return nullptr;
    return m_database->prayer_mgr()->find_prayer(m_prayerList->m_selectedIds.first_id());
}

// Mode 0 is the browsing mode that draw_buttons() tests for.
void HVDPrayerListQt::leave_tick_mode() { m_prayerList->set_mode(0, 0); }

void HVDPrayerListQt::close_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

void HVDPrayerListQt::do_refresh() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// ---------------------------------------------------------------- view, add, edit

int HVDPrayerListQt::do_view_selected() {
    if (m_prayerList->m_selectedIds.size() == 0) return HVErrC_ok;
    const HVId id = m_prayerList->m_selectedIds.first();
    // The viewer gets every top-level row in list order, plus the position of the chosen one, so
    // the user can move on to its neighbours. With rows 5, 9 and 12 and 9 selected, it opens at
    // index 1.
    const HVIdList ids = m_prayerList->top_level_ids();
    const int index = ids.index_of(id);
    // The selection may name a row that is not at the top level or has gone; then there is no
    // position to open at and nothing happens.
    if (index < 0) return HVErrC_ok;
    const int status = HVDEntryViewDlgQt::view_entries(m_database, ids, index, true, HVSlotQt(), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::on_prayerList_idSelected() { guard_slot([this] { return do_view_selected(); }, HV_LOCATION); }

int HVDPrayerListQt::do_add() {
    // The new prayer gets the type now shown. The leading 1 in the callback text is the prefix of
    // Qt's SLOT macro, and the name is resolved at run time, so renaming do_refresh() means
    // changing this string too.
    const int status =
        HVDEntryEditQt::edit_prayer(m_database, -1, m_typeId, -1, true, HVSlotQt(this, "1do_refresh( )"), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::add_pressed() { guard_slot([this] { return do_add(); }, HV_LOCATION); }

int HVDPrayerListQt::do_edit() {
    if (m_prayerList->m_selectedIds.size() == 0) return HVErrC_ok;
    // Only the first selected id is edited, even if several are selected.
    const int status =
        HVDEntryEditQt::edit_entry(m_database, m_prayerList->m_selectedIds.first_id(), true, HVSlotQt(), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::edit_pressed() { guard_slot([this] { return do_edit(); }, HV_LOCATION); }

// ---------------------------------------------------------------- marking

// Every ticked prayer is selected to pray today; for review it is also
// asked to be reviewed, and the list turns into a review list.
int HVDPrayerListQt::do_mark(bool review) {
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    // The ticked ids are taken into a local list, so the loop does not depend on the widget's own
    // list while prayers are being changed. The ticks are given up only after the loop.
    const HVIdList ticked = m_prayerList->m_tickedIds;
    for (int i = 0; i < ticked.size(); ++i) {
        HVDPrayer* prayer = prayers->find_prayer(ticked.at(i).m_id);
        // An id whose prayer has gone is skipped, and the remaining ticked prayers are still
        // marked.
        if (prayer == nullptr) continue;
        if (review) prayer->request_review();
        prayers->set_prayer_selection(1, prayer);
    }
    // Set before leaving tick mode, because mode_changed is connected to do_refresh(): a redraw
    // set off by that change then already shows the review list. Marking to pray leaves the flag
    // as it was.
    if (review) m_review = true;
    leave_tick_mode();
    return update_display();
}

void HVDPrayerListQt::mark_pray() { guard_slot([this] { return do_mark(false); }, HV_LOCATION); }

void HVDPrayerListQt::mark_review() { guard_slot([this] { return do_mark(true); }, HV_LOCATION); }

// ---------------------------------------------------------------- review

int HVDPrayerListQt::do_review() {
    // Starts the viewer on the prayers due for review in the current type. Pressing the button
    // with none due skips straight to the next queued type, or closes the dialog after the last
    // one.
    HVIdList ids = m_database->prayer_mgr()->review_list(m_typeId);
    if (ids.size() == 0) {
        if (m_typeQueue.empty()) return close_dialog(HVErrC_ok, false);
        next_type();
        return update_display();
    }
    // The marker goes in after the emptiness test above; added earlier, it would make the list
    // look as if it always had a prayer to review. It is the viewer's last entry, so prayers 5 and
    // 9 make a list of three.
    ids.append(HVDEntryViewQt::end_marker);
    // The queue does not move on here but in review_finished(), which the viewer calls back.
    const int status =
        HVDEntryViewDlgQt::view_entries(m_database, ids, 0, true, HVSlotQt(this, "1review_finished( )"), this);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerListQt::review_pressed() { guard_slot([this] { return do_review(); }, HV_LOCATION); }

int HVDPrayerListQt::do_review_finished() {
    // With types 4 and 7 opened, finishing 4 finds 7 in the queue and shows it; finishing 7 finds
    // the queue empty and closes the dialog.
    if (m_typeQueue.empty()) return close_dialog(HVErrC_ok, false);
    next_type();
    return update_display();
}

void HVDPrayerListQt::review_finished() { guard_slot([this] { return do_review_finished(); }, HV_LOCATION); }

// ---------------------------------------------------------------- deleting

void HVDPrayerListQt::delete_pressed() {
    const HVDPrayer* prayer = selected_prayer();
    if (prayer == nullptr) return;
    // The question carries the prayer's id rather than its pointer, so confirm_delete() can look
    // the prayer up again when the answer arrives. The name is shown so the user can see which one
    // is meant.
    HVMessageBoxQt::ask_id(prayer->make_id(-1), this, &HVDPrayerListQt::confirm_delete, "Delete Prayer",
                           "Are you sure you want to delete \"" + prayer->display_name() + "\"?", kYes, kNo, this);
}

int HVDPrayerListQt::do_delete_one(const HVId& id) {
    HVDPrayer* prayer = m_database->prayer_mgr()->find_prayer(id.m_id);
    // A prayer that went away while the question was open counts as already deleted, not as an
    // error.
    if (prayer == nullptr) return HVErrC_ok;
    if (stops(m_database->prayer_mgr()->delete_prayer(prayer))) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::confirm_delete(string answer, HVId id) {
    // The answer comes back as the full text of the button, suffixes included, so it is compared
    // with the same constant that was passed to the question. Anything else leaves the prayer
    // alone.
    if (answer != kYes) return;
    guard_slot([this, id] { return do_delete_one(id); }, HV_LOCATION);
}

// Asks once for all ticked prayers and names only their number. The ids travel with the question
// and come back to confirm_delete_prayer().
void HVDPrayerListQt::delete_multi() {
    const HVIdList& ticked = m_prayerList->m_tickedIds;
    HVMessageBoxQt::ask_id_list(ticked, this, &HVDPrayerListQt::confirm_delete_prayer, "Delete Prayer",
                                "Are you sure you want to delete " + std::to_string(ticked.size()) + " prayers?", kYes,
                                kNo, this);
}

// A failing deletion or redraw stops the loop, and the slot with it.
int HVDPrayerListQt::do_delete_many(const HVIdList& ids) {
    for (int i = 0; i < ids.size(); ++i) {
        // do_delete_one() would accept a missing prayer too, but would redraw the list for it;
        // skipping it here saves that. Prayers deleted before a failure stay deleted: if the
        // second of three fails, the first is gone and the third is not tried.
        if (m_database->prayer_mgr()->find_prayer(ids.at(i).m_id) == nullptr) continue;
        const int status = do_delete_one(ids.at(i));
        if (stops(status)) return status;
    }
    return HVErrC_ok;
}

void HVDPrayerListQt::confirm_delete_prayer(string answer, HVIdList ids) {
    // After a failure of severity 2 or more, tick mode stays on and no further redraw is made.
    // Answering No skips the deletion but still goes on to the lines below, so the user leaves
    // tick mode either way.
    if (answer == kYes && guard_slot([this, ids] { return do_delete_many(ids); }, HV_LOCATION) >= 2) return;
    leave_tick_mode();
    // Redraws even when nothing was deleted, since the buttons have to match the mode just left.
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}
