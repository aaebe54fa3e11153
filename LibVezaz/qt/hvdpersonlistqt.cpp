// The list of people: browsing or picking one, the search, and adding, editing and deleting.
#include "LibVezaz/qt/hvdpersonlistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdpersonpickwaitqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Lists the people who match a search, either for browsing or for choosing one on behalf of a
// caller. open makes a browsing list and select_person a choosing one, though select_person goes
// straight to the person editor when the current group already holds everyone. When choosing, a
// click, a newly added person or Close emits person_selected and closes the dialog; when browsing,
// a click opens the entry view. m_search is shared by the search field, the list and the editor
// for a new person, and m_personId holds the person last given, clicked or added.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kGuidePage[] = "prayer_guide_people.html";

}  // namespace

HVDPersonListQt::HVDPersonListQt(HVVezaz* database, bool selectMode, int personId, const std::string& search,
                                 const std::string& instruction, const std::string& prompt, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_selectMode(selectMode), m_personId(personId) {
    build_form();
    // Has to be set before set_up_buttons, which gives m_search to the search field as its
    // starting text.
    m_search = search;
    set_up_buttons();
    m_personList->header()->show();
    m_prompt = prompt;
    if (instruction.empty())
        m_selectLabelFrame->hide();
    else
        HVLabelQt::set_text(m_selectLabel, instruction);
}

HVDPersonListQt::~HVDPersonListQt() = default;

void HVDPersonListQt::build_form() {
    setObjectName("HVDPersonListQt");
    resize(254, 400);
    setWindowTitle("Person List");
    m_layout = new_tight_layout(this, "verticalLayout");
    auto raised_box = [this](const char* name) {
        auto* box = new HVButtonBoxQt(this);
        box->setObjectName(name);
        box->setFrameShape(QFrame::StyledPanel);
        box->setFrameShadow(QFrame::Raised);
        return box;
    };
    m_topBox = raised_box("mButtonBox");
    m_layout->addWidget(m_topBox);
    m_guideForm = new HVGuideFormQt(this);
    m_guideForm->setObjectName("guideForm");
    m_layout->addWidget(m_guideForm);
    m_selectLabelFrame = new_raised_frame(this, "selectLabelFrame");
    auto* row = new QHBoxLayout(m_selectLabelFrame);
    row->setObjectName("horizontalLayout");
    const QMargins margins = row->contentsMargins();
    // Only the top and bottom margins are fixed at 5; the left and right ones keep the style's
    // values.
    row->setContentsMargins(margins.left(), 5, margins.right(), 5);
    m_selectLabel = new HVLabelQt(m_selectLabelFrame);
    m_selectLabel->setObjectName("selectLabel");
    QFont bold = m_selectLabel->font();
    bold.setWeight(75);
    m_selectLabel->setFont(bold);
    m_selectLabel->setWordWrap(true);
    m_selectLabel->setText("Select the person to pray for.");
    row->addWidget(m_selectLabel);
    m_layout->addWidget(m_selectLabelFrame);
    m_personList = new HVTreeWidgetQt(this);
    m_personList->setObjectName("personList");
    m_personList->setRootIsDecorated(false);
    m_personList->setHeaderLabels({"People"});
    m_personList->header()->hide();
    m_personList->setToolTip(
        "<html><head/><body><p>A list of all people to choose prayers for.</p><p>Use the &quot;+&quot; button "
        "to add more people to this list.</p><p>(This doesn't have to be just people - It could be groups, "
        "countries, the world...)</p></body></html>");
    m_layout->addWidget(m_personList);
    m_buttonBox = raised_box("buttonBox");
    m_layout->addWidget(m_buttonBox);
}

void HVDPersonListQt::set_up_buttons() {
    m_buttonBox->set_linked_box(m_topBox);
    // The leading 1 marks a slot as Qt's SLOT macro does, here and in the strings below. These
    // slots are named by text, so a renamed slot needs its string changed too.
    m_buttonBox->add_close_button("1close_pressed( )", "", true, this);
    m_searchField = m_buttonBox->add_line_edit("The text to search for.", true, false, m_search,
                                               "1search_changed( const QString& )", "", this);
    m_buttonBox->add_add_button("1add_pressed( )", "Add a new person.", false, this);
    m_personList->enable_list_menu(true, true, false);
    connect(m_personList, &HVTreeWidgetQt::delete_item, this, &HVDPersonListQt::delete_pressed);
    connect(m_personList, &HVTreeWidgetQt::edit_item, this, &HVDPersonListQt::edit_pressed);
    connect(m_personList, &HVTreeWidgetQt::idSelected, this, &HVDPersonListQt::on_personList_idSelected);
    // Takes up a request left with the widget manager before this list was made, in the way
    // on_personList_idSelected leaves one for the window it opens.
    if (HVWidgetMgrQt::take_auto_close_request()) set_auto_close(true);
}

std::ostream& HVDPersonListQt::dump(std::ostream& out, int indent) const {
    HVDump d("PersonListQt", &out, indent);
    d.add("m_selectMode", dump_text(m_selectMode));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDPersonListQt::update_display() {
    HVPersonMgr* people = m_database->person_mgr();
    // The guide depends on the number of people in the database and not on the search, so a search
    // that matches nobody gives an empty list without the guide.
    if (people->person_count() > 0) {
        m_guideForm->hide();
    } else {
        m_guideForm->show();
        HV_CHECK(m_guideForm->set_page(kGuidePage, false));
    }
    HV_CHECK(m_personList->fill_from_id_names(people->person_list(m_search)));
    return HVErrC_ok;
}

// ---------------------------------------------------------------- openers

int HVDPersonListQt::open(HVVezaz* database, const std::string& search, const std::string& instruction,
                          const std::string& prompt, QWidget* parent) {
    return guarded_step([&] {
        // The -1 stands for no person, as a browsing list starts without one.
        auto* list = new HVDPersonListQt(database, false, -1, search, instruction, prompt, parent);
        return HVWidgetMgrQt::open_widget(list, false, false);
    }, HV_LOCATION);
}

int HVDPersonListQt::select_person(HVVezaz* database, int personId, const std::string& search, HVSlotQt callback,
                                   const std::string& instruction, const std::string& prompt, QWidget* parent) {
    return guarded_step([&] {
        HVPersonMgr* people = database->person_mgr();
        const int groupId = HVDPrayer::current_prayer_group();
        // With no current group the count is 0, so the editor opens only if there are no people at
        // all (0 >= 0). With a group holding 5 of 5 people it opens too, as nobody is left to
        // choose, while 3 of 5 leads to the list.
        const int inGroup = groupId >= 0 ? people->group_people_list(groupId).size() : 0;
        if (inGroup >= people->person_count()) return edit_new_person(database, search, callback, prompt, parent);
        auto* list = new HVDPersonListQt(database, true, personId, search, instruction, prompt, parent);
        if (is_error(callback.connect(list, "2person_selected( HVId )", Qt::AutoConnection))) {
            // The list has not been opened yet, so it is deleted here; otherwise it would linger
            // without a caller to answer.
            const int status = trace_error(HV_LOCATION);
            delete list;
            return status;
        }
        return HVWidgetMgrQt::open_widget(list, true, false);
    }, HV_LOCATION);
}

int HVDPersonListQt::edit_new_person(HVVezaz* database, const std::string& search, const HVSlotQt& callback,
                                     const std::string& prompt, QWidget* parent) {
    // The person made there reaches the caller as a pick would.
    auto* wait = new HVDPersonPickWaitQt();
    // The caller is connected before the editor opens, so its receiver is in place when
    // editor_closed runs and the new person can be reported.
    int status = callback.connect(wait, "2person_selected( HVId )", Qt::AutoConnection);
    if (!is_error(status))
        status = HVDEntryEditQt::edit_person(database, -1, search, prompt, true,
                                             HVSlotQt(wait, "1editor_closed( )"), parent);
    // Both steps share this failure path. On success wait is not deleted here, because the
    // editor's callback still points to it.
    if (is_error(status)) {
        status = trace_error(HV_LOCATION);
        delete wait;
    }
    return status;
}

// ---------------------------------------------------------------- slots

int HVDPersonListQt::selected_id() const { return m_personList->m_selectedIds.first_id(); }

// Emits before closing, so the caller has its answer by the time the dialog starts to go away.
int HVDPersonListQt::pick(int personId) {
    emit person_selected(HVId(personId, -1, -1));
    return close_dialog(HVErrC_ok, false);
}

void HVDPersonListQt::close_pressed() {
    guard_slot(
        [this] {
            // A choosing list answers even when it is closed without a click: it sends the id it
            // was opened with, or the one an add has since put in m_personId.
            if (m_selectMode) emit person_selected(HVId(m_personId, -1, -1));
            return close_dialog(HVErrC_ok, false);
        },
        HV_LOCATION);
}

void HVDPersonListQt::add_pressed() {
    guard_slot(
        [this] {
            // The search text and prompt go along to the editor, and person_added is the slot it
            // calls back.
            return HVDEntryEditQt::edit_person(m_database, -1, m_search, m_prompt, true,
                                               HVSlotQt(this, "1person_added( )"), this);
        },
        HV_LOCATION);
}

void HVDPersonListQt::person_added() {
    guard_slot(
        [this] {
            m_personId = HVDEntryEditQt::last_edited_id();
            HV_CHECK(update_display());
            // A negative id is not sent on as a pick, so the list then stays open. When browsing,
            // an added person just appears in the redrawn list, if the search matches.
            if (m_selectMode && m_personId >= 0) return pick(m_personId);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPersonListQt::on_personList_idSelected() {
    m_personId = selected_id();
    if (m_selectMode) {
        guard_slot([this] { return pick(m_personId); }, HV_LOCATION);
        return;
    }
    // Passes this list's auto-close setting on to the entry view, so the request has to be made
    // before that view is opened.
    if (is_auto_close()) HVWidgetMgrQt::request_auto_close();
    const int severity = guard_slot(
        [this] {
            return HVDEntryViewDlgQt::view_entry(m_database, HVId(m_personId, -1, -1), true, HVSlotQt(), this);
        },
        HV_LOCATION);
    // The list is redrawn only if opening the view ended below severity 2.
    if (severity < 2) guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDPersonListQt::delete_pressed() {
    HVPersonMgr* people = m_database->person_mgr();
    HVDPerson* person = people->find_person(selected_id());
    if (person == nullptr) return;
    const std::string name = person->full_name();
    // A single remaining prayer is enough to refuse, and this is settled before the user is asked
    // anything.
    if (people->prayer_count_for_person(person->id()) > 0) {
        HVMessageBoxQt::show_message(
            "Delete Person", name + " still has some prayers listed.   You will need to delete those first.", this);
        return;
    }
    // The question carries the person's id and not the pointer, so confirm_delete looks the person
    // up again and does nothing if they have gone in the meantime.
    HVMessageBoxQt::ask_id(person->make_id(-1), this, &HVDPersonListQt::confirm_delete, "Delete Person",
                           "Are you sure you want to delete \"" + name + "\"?", kYes, "No#Escape#Shortcut:n", this);
}

void HVDPersonListQt::confirm_delete(string answer, HVId id) {
    // The answer is compared with the whole button text, including its Default and Shortcut parts,
    // so the question and this test must both use kYes. Any other answer leaves the person in
    // place.
    if (answer != kYes) return;
    HVPersonMgr* people = m_database->person_mgr();
    HVDPerson* person = people->find_person(id.m_id);
    if (person == nullptr) return;
    const int severity = guard_slot([people, person] { return people->delete_person(person); }, HV_LOCATION);
    if (severity < 2) guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDPersonListQt::edit_pressed() {
    const int id = selected_id();
    guard_slot(
        [this, id] { return HVDEntryEditQt::edit_entry(m_database, id, true, HVSlotQt(), dialog_parent(this)); },
        HV_LOCATION);
}

// Refills the whole list whenever the search field reports a change. The same text is handed to
// the editor if a person is then added.
void HVDPersonListQt::search_changed(const QString& text) {
    m_search = text.toStdString();
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}
