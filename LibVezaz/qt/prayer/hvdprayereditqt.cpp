// The entry edit dialog's page for a prayer: its form, its fields and their apply, and the
// side actions for updates, events, schedule and person.
#include "LibVezaz/qt/prayer/hvdprayereditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

// Edits one prayer on a page inside the entry edit dialog. A builder registered for the kind 'Y'
// creates the page, which fills its fields from the prayer in update_display and notes in
// m_changedFields what the user typed, so later redraws keep it. apply(false) copies the fields
// into the prayer object, and apply(true) also commits it. The side actions call apply(false)
// before they open another editor, and that editor reports back through a slot that refreshes the
// page. The person is linked apart from apply, by person_edited or person_selected.
const char kUndoLabel[] = "Edit Prayer";
const char kGuidePage[] = "prayer_guide_urgency.html";
const char kExpandIcon[] = ":/LibGui/images/32/Expand.png";

// Tabs become blanks, line breaks go, blanks go from both ends.
std::string tidied(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Line breaks are dropped without a blank in their place, so "Ann\nLee" becomes "AnnLee",
        // while "Ann\tLee" becomes "Ann Lee".
        if (c == '\n' || c == '\r') continue;
        out += c == '\t' ? ' ' : c;
    }
    const std::size_t first = out.find_first_not_of(' ');
    // Text that is empty or made only of blanks has no first character to keep and gives an empty
    // string, which callers take as nothing entered.
    if (first == std::string::npos) return std::string();
    // The last non-blank is sure to exist here. For "  Ann " first is 2 and the last is 4, so 4 -
    // 2 + 1 = 3 characters are kept.
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Gives null when the database is null or of another kind. prayers_of and people_of hand that null
// on, so their results have to be tested before use.
HVVezaz* vezaz_of(HVDatabase* database) { return dynamic_cast<HVVezaz*>(database); }

HVPrayerMgr* prayers_of(HVDatabase* database) {
    HVVezaz* vezaz = vezaz_of(database);
    return vezaz == nullptr ? nullptr : vezaz->prayer_mgr();
}

HVPersonMgr* people_of(HVDatabase* database) {
    HVVezaz* vezaz = vezaz_of(database);
    return vezaz == nullptr ? nullptr : vezaz->person_mgr();
}

// The prayer kind's page in the entry edit dialog.
int build_prayer_pages(HVDEntryEditQt& dialog) {
    auto* prayer = dynamic_cast<HVDPrayer*>(dialog.entry());
    // An entry that is not a prayer gets no page, and that is not reported as an error.
    if (prayer == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Prayer");
    // The dialog is passed as the parent, so Qt deletes the page together with it.
    auto* page = new HVDPrayerEditQt(dialog.database(), prayer, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::PrayerPage, page);
    dialog.place_in_stack(page);
    dialog.connect_own_buttons(page);
    return HVErrC_ok;
}

// The initialiser runs when the program's static objects are set up, which makes the builder known
// without any call from elsewhere. The bool exists only to have that initialiser.
const bool s_registered = HVDEntryEditQt::register_pages('Y', &build_prayer_pages);

}  // namespace

HVDPrayerEditQt::HVDPrayerEditQt(HVDatabase* database, HVDPrayer* prayer, bool isNew, QWidget* parent)
    : HVDEntryEditPageQt(database, prayer, isNew, parent), m_prayer(prayer), m_personButton(nullptr), m_replaceButton(nullptr),
      m_filling(false) {
    // The order matters: setup and track_changes both work on fields that build_form creates.
    build_form();
    setup();
    track_changes();
}

HVDPrayerEditQt::~HVDPrayerEditQt() = default;

std::ostream& HVDPrayerEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- form

void HVDPrayerEditQt::build_form() {
    setObjectName("HVDPrayerEditQt");
    resize(351, 543);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle("Prayer Edit");
    m_outerLayout = new_tight_layout(this, "verticalLayout_2");
    m_urgencyGuide = new HVGuideFormQt(this);
    m_urgencyGuide->setObjectName("urgencyGuide");
    m_outerLayout->addWidget(m_urgencyGuide);
    m_scrollArea = new HVScrollAreaQt(this);
    m_scrollArea->setObjectName("scrollArea");
    // Lets the contents follow the width and height of the view instead of keeping the fixed
    // geometry given below.
    m_scrollArea->setWidgetResizable(true);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // the fields inside.
    m_contents = new QWidget();
    m_contents->setObjectName("scrollAreaWidgetContents");
    m_contents->setGeometry(0, 0, 349, 531);
    m_layout = new QVBoxLayout(m_contents);
    m_layout->setObjectName("verticalLayout");
    build_grid();
    m_detailsField = new HVTextEditQt(m_contents);
    m_detailsField->setObjectName("detailsField");
    // Tab moves on to the next widget instead of being typed into the details.
    m_detailsField->setTabChangesFocus(true);
    // Pasted formatted text arrives as plain text.
    m_detailsField->setAcceptRichText(false);
    m_detailsField->setToolTip("<html><head/><body><p>The details of the prayer.</p></body></html>");
    m_detailsField->setPlaceholderText("Enter your prayer details here...");
    m_layout->addWidget(m_detailsField);
    m_scrollArea->setWidget(m_contents);
    m_outerLayout->addWidget(m_scrollArea);
    // The chain is set only after the contents sit in the scroll area, because Qt orders two
    // widgets only when they belong to the same window, and the last link joins a field to the
    // scroll area itself.
    setTabOrder(m_summaryField, m_typeCombo);
    setTabOrder(m_typeCombo, m_personField);
    setTabOrder(m_personField, m_scheduleButton);
    setTabOrder(m_scheduleButton, m_detailsField);
    setTabOrder(m_detailsField, m_scrollArea);
    // Connected by hand although the slot names fit Qt's on_object_signal pattern; calling
    // connectSlotsByName as well would run these slots twice.
    connect(m_typeCombo, &HVComboBoxQt::idSelected, this, &HVDPrayerEditQt::on_typeCombo_idSelected);
    connect(m_scheduleButton, &QPushButton::pressed, this, &HVDPrayerEditQt::on_scheduleButton_pressed);
}

void HVDPrayerEditQt::build_grid() {
    m_grid = new QGridLayout();
    m_grid->setObjectName("gridLayout");
    // Spare width goes to the middle column, so labels and the schedule button keep their size.
    m_grid->setColumnStretch(1, 1);
    // Creates a label, puts it in the grid and returns it, so that the caller can store it in its
    // member.
    auto label = [this](const char* name, const char* text, int row, int column) {
        auto* made = new QLabel(m_contents);
        made->setObjectName(name);
        made->setText(text);
        m_grid->addWidget(made, row, column);
        return made;
    };
    m_summaryLabel = label("summaryLabel", "Summary", 0, 0);
    m_summaryField = new HVLineEditQt(m_contents);
    m_summaryField->setObjectName("summaryField");
    m_summaryField->setFocusPolicy(Qt::StrongFocus);
    m_summaryField->setClearButtonEnabled(false);
    m_summaryField->setToolTip("<html><head/><body><p>The summary of the prayer.   This will be shown in any lists "
                               "of prayers.</p></body></html>");
    // The field spans columns 1 and 2, since column 2 is needed on its own only for the button in
    // the schedule row.
    m_grid->addWidget(m_summaryField, 0, 1, 1, 2);
    m_typeLabel = label("typeLabel", "Prayer Type", 1, 0);
    m_typeCombo = new HVComboBoxQt(m_contents);
    m_typeCombo->setObjectName("typeCombo");
    m_typeCombo->setFocusPolicy(Qt::StrongFocus);
    m_typeCombo->setToolTip("<html><head/><body><p>What type of prayer is this...  Select from the list of types "
                            "set in the app.</p></body></html>");
    m_grid->addWidget(m_typeCombo, 1, 1, 1, 2);
    m_personLabel = label("personLabel", "Person", 2, 0);
    m_personField = new HVLineEditQt(m_contents);
    m_personField->setObjectName("personField");
    m_grid->addWidget(m_personField, 2, 1, 1, 2);
    m_scheduleLabel = label("scheduleLabel", "Schedule", 3, 0);
    // This is a label too, not an input: its text is replaced by show_schedule_text, and the
    // schedule changes only through the button or the prayer type.
    m_scheduleField = label("scheduleField", "Schedule", 3, 1);
    m_scheduleField->setToolTip("<html><head/><body><p>Schedule is either:</p><p>- Urgency: A higher urgency will "
                                "be prayed more often.</p><p>- Schedule: Always pray this pray on particular "
                                "days.</p></body></html>");
    m_scheduleButton = new QPushButton(m_contents);
    m_scheduleButton->setObjectName("scheduleButton");
    m_scheduleButton->setIcon(QIcon(kExpandIcon));
    m_scheduleButton->setFixedWidth(50);
    m_scheduleButton->setFocusPolicy(Qt::StrongFocus);
    m_scheduleButton->setStyleSheet("color: darkgreen");
    m_scheduleButton->setShortcut(QKeySequence("F6"));
    m_scheduleButton->setToolTip("<html><head/><body><p>Lets you edit either the urgency of the prayer, or when it "
                                 "will be prayed.</p></body></html>");
    m_grid->addWidget(m_scheduleButton, 3, 2);
    m_layout->addLayout(m_grid);
}

void HVDPrayerEditQt::setup() {
    // Without a button box the page simply has no buttons; the fields are set up all the same.
    if (HVButtonBoxQt* box = dialog_button_box()) {
        // Decided once: the button stays even after the details were moved away.
        if (!m_prayer->text().empty())
            m_replaceButton = box->add_button_connected(":/LibGui/images/32/Refresh.png",
                                                        "Save the old details and clear the field", true, true, this,
                                                        &HVDPrayerEditQt::replace_details, "Ctrl+Shift+S");
        box->add_button_connected(":/HVVezazImages/images/32/AddJournal.png", "Add an update to the prayer.", true,
                                  false, this, &HVDPrayerEditQt::update_pressed, "Shift+I,J");
        box->add_button_connected(":/HVVezazImages/images/32/AddAppointment.png", "Add an event to the prayer.",
                                  true, false, this, &HVDPrayerEditQt::event_pressed, "Shift+I,E");
        box->add_ok_cancel_connected(this, &HVDPrayerEditQt::ok_pressed, this, &HVDPrayerEditQt::cancel_pressed);
        box->add_help_button(this, "prayer_edit.html", "This page lets you edit the details of a prayer.");
    }
    m_summaryField->setFocusPolicy(Qt::StrongFocus);
    m_summaryField->set_select_on_focus(true);
    fill_person_choices();
    // The string is what Qt's SLOT macro produces: a leading 1 and then the slot's signature. It
    // is matched by name at run time, so renaming person_pressed without changing it here still
    // compiles but breaks the button.
    m_personButton = m_personField->add_expand_button(this, "1person_pressed( )");
    m_personButton->setAccessibleName(tr("Choose the person"));
    m_personField->set_select_on_focus(true);
    // Delayed because the page is still under construction and build_prayer_pages puts it into the
    // dialog only afterwards. With this page as the context object, the call is dropped if the
    // page is deleted first.
    QTimer::singleShot(100, this, &HVDPrayerEditQt::dialog_opened);
}

void HVDPrayerEditQt::track_changes() {
    // textEdited fires for the user's typing but not when the program sets the text, so redraws do
    // not mark these fields as changed.
    for (HVLineEditQt* field : {m_summaryField, m_personField})
        connect(field, &QLineEdit::textEdited, this, [this, field] { m_changedFields.insert(field); });
    // QTextEdit has no such signal; textChanged also fires when the program fills the field.
    // m_filling tells the two cases apart.
    connect(m_detailsField, &QTextEdit::textChanged, this, [this] {
        if (!m_filling) m_changedFields.insert(m_detailsField);
    });
}

void HVDPrayerEditQt::fill_person_choices() {
    // The names are offered as completions only; a name outside the list can still be typed, and
    // person_edited then deals with it.
    HVPersonMgr* people = people_of(m_database);
    if (people == nullptr) return;
    std::vector<std::string> names;
    for (int i = 0; i < people->person_count(); ++i) names.push_back(people->person_at(i)->full_name());
    m_personField->m_completer.set_choices(names);
}

// ---------------------------------------------------------------- redraw

int HVDPrayerEditQt::update_display() {
    // The guide reads beside the fields: they keep the keyboard and their Tab order.
    if (m_urgencyGuide->is_closed(kGuidePage)) {
        // A guide that was closed stays away on later redraws too, as this test runs each time.
        m_urgencyGuide->hide();
    } else {
        if (is_error(m_urgencyGuide->set_page(kGuidePage, true))) return trace_error(HV_LOCATION);
        m_urgencyGuide->setMinimumHeight(250);
        m_urgencyGuide->show();
    }
    // A field the user is in, or has changed, keeps what was typed.
    if (!changed(m_summaryField)) m_summaryField->set_text(m_prayer->display_name(), true, true);
    // The type needs no changed test: on_typeCombo_idSelected writes a choice into the prayer at
    // once, so refilling from the prayer keeps it.
    if (HVPrayerMgr* prayers = prayers_of(m_database))
        m_typeCombo->fill_choices(prayers->type_choice_list(std::string()), HVId(m_prayer->type_id()));
    // With no person linked the field is left alone, so a name that was typed but not yet linked
    // survives the redraw.
    if (m_prayer->person_id() >= 0 && !changed(m_personField))
        if (HVPersonMgr* people = people_of(m_database))
            m_personField->set_text(people->person_name(m_prayer->person_id()), true, true);
    m_scheduleLabel->setText(QString::fromStdString(m_prayer->schedule().urgency_label()));
    show_schedule_text();
    // The focus test also protects a user who has entered the field but typed nothing yet, as a
    // refill would disturb the cursor.
    if (!changed(m_detailsField) && !m_detailsField->hasFocus()) {
        // Without this flag the fill would count as typing, and later redraws would no longer
        // refresh the details.
        m_filling = true;
        m_detailsField->set_text(m_prayer->text());
        m_filling = false;
    }
    return HVErrC_ok;
}

int HVDPrayerEditQt::focus_first() {
    m_summaryField->setFocus(Qt::OtherFocusReason);
    return HVErrC_ok;
}

void HVDPrayerEditQt::show_schedule_text() {
    m_scheduleField->setText(QString::fromStdString(m_prayer->schedule().urgency_text()));
}

// ---------------------------------------------------------------- apply

int HVDPrayerEditQt::apply(bool ok) {
    try {
        // Written into the prayer even when ok is false, so that the editors and prompts that
        // follow work with the typed text. The person field is not read here.
        m_prayer->set_summary(m_summaryField->get_text());
        m_prayer->set_text(m_detailsField->get_text());
        HVPrayerMgr* prayers = prayers_of(m_database);
        // If the combo's current id matches no known type, the prayer keeps the type it has.
        if (prayers != nullptr)
            if (HVDPrayerType* type = prayers->find_prayer_type(m_typeCombo->current_id().m_id))
                m_prayer->set_type(*type);
        // With ok false the work ends here: the prayer object is up to date, but nothing is
        // committed and a new prayer is not yet selected for today.
        if (!ok) return HVErrC_ok;
        // A prayer created now is to be prayed today.
        if (m_isNew && prayers != nullptr) prayers->set_auto_selected(true, m_prayer);
        // Comes last, so that the commit includes the fields and the selection made above.
        if (is_error(m_database->commit_edit(m_prayer->id(), kUndoLabel))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

bool HVDPrayerEditQt::can_apply() {
    // One of the three is enough. Text of nothing but blanks, tabs or line breaks is tidied away
    // and does not count. The person is read from the prayer, so a name that is only typed counts
    // once person_edited has linked it.
    if (!tidied(m_summaryField->get_text()).empty() || !tidied(m_detailsField->get_text()).empty() ||
        m_prayer->person_id() >= 0)
        return true;
    HVMessageBoxQt::show_message("Prayer", "A prayer needs a summary or a person to pray for.", this);
    m_summaryField->setFocus();
    return false;
}

// ---------------------------------------------------------------- slots

void HVDPrayerEditQt::on_typeCombo_idSelected(HVId id) {
    // Choosing the type the prayer already has leaves the prayer untouched.
    if (id.m_id == m_prayer->type_id()) return;
    if (HVPrayerMgr* prayers = prayers_of(m_database))
        if (HVDPrayerType* type = prayers->find_prayer_type(id.m_id)) m_prayer->set_type(*type);
    // Redrawn because the schedule is read from the prayer, whose type may just have been
    // replaced.
    show_schedule_text();
}

void HVDPrayerEditQt::ok_pressed() {
    // Has to come first: apply does not read the person field, so without this call a typed name
    // would never reach the prayer.
    person_edited();
    // A result of 2 or more ends the attempt before the dialog's own ok_pressed is reached. Lower
    // results go on to it, and since apply(false) does not commit, that is left to the dialog.
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDPrayerEditQt::cancel_pressed() { HVDEntryEditPageQt::cancel_pressed(); }

void HVDPrayerEditQt::update_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            // The update editor and the redraw after it see what was typed.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            // Built after apply, so display_name already reflects a summary typed a moment ago. A
            // new prayer is asked for its initial update instead of being named.
            const std::string prompt = m_isNew ? std::string("Enter the initial update for the prayer.")
                                               : "Enter an update for \"" + m_prayer->display_name() + "\".";
            // The slot string names display_needed, through which the journal editor reports back
            // and the page is redrawn.
            return HVDEntryEditQt::edit_journal(vezaz_of(m_database), -1, m_prayer->id(), true, prompt,
                                                HVSlotQt(this, "1display_needed( )"),
                                                HVWindowQt::dialog_parent(this));
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::event_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            // Stores the typed fields first, because the redraw that follows the event editor
            // reads from the prayer.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            return HVDEntryEditQt::edit_event(vezaz_of(m_database), -1, m_prayer->id(), true,
                                              HVSlotQt(this, "1display_needed( )"), HVWindowQt::dialog_parent(this));
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::on_scheduleButton_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            HVDate start = m_prayer->last_prayer();
            // The editor receives the address of the schedule, not a copy, so that object has to
            // stay alive for as long as the editor is open.
            if (is_error(HVDPrayerScheduleEditQt::open(&m_prayer->edit_schedule(), start,
                                                       HVWindowQt::dialog_parent(this))))
                return trace_error(HV_LOCATION);
            show_schedule_text();
            // open returns only a status, so the editor is looked up as the top dialog. The cast
            // confirms that it really is the schedule editor; it also gives null for a null
            // pointer, which leads to the second branch.
            HVDialogQt* editor = HVWidgetMgrQt::top_dialog(this);
            if (qobject_cast<HVDPrayerScheduleEditQt*>(editor) != nullptr)
                connect(editor, &HVDialogQt::finished_closing, this, &HVDPrayerEditQt::schedule_complete);
            else
                // Without a window manager the editor ran modally and has closed already.
                schedule_complete();
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::schedule_complete() {
    HVDEntryEditQt::show_step(
        [this] {
            // The database is brought up to date before the page is redrawn, so the display
            // follows the finished schedule.
            if (is_error(m_database->update(0))) return trace_error(HV_LOCATION);
            if (is_error(update_display())) return trace_error(HV_LOCATION);
            // Done after the redraw, since update_display does not refill the details while they
            // have the focus.
            m_detailsField->setFocus(Qt::OtherFocusReason);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::person_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            // With a person already linked the chooser preselects it instead of searching.
            const std::string search = m_prayer->person_id() >= 0 ? std::string() : m_personField->get_text();
            // apply leaves the person link and the typed name alone, so the id passed below is the
            // one the search text was chosen by.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            // The choice comes back through person_selected, named here by its slot string, whose
            // argument type must match the declaration.
            return HVDPersonListQt::select_person(
                vezaz_of(m_database), m_prayer->person_id(), search, HVSlotQt(this, "1person_selected( HVId )"),
                "Select the person to pray for,\nor '+' to add a new person.",
                "Enter the name of the person to pray for.", HVWindowQt::dialog_parent(this));
        },
        HV_LOCATION);
}

// The typed name keeps the linked person when it is that person's name (two
// people of one name are never swapped), empty means no person, a known name
// links that person and only a new name creates one.
void HVDPrayerEditQt::person_edited() {
    HVDEntryEditQt::show_step(
        [this] {
            HVPersonMgr* people = people_of(m_database);
            if (people == nullptr) return HVErrC_ok;
            // Tidied before any comparison, so a stray blank around a name does not create a
            // second person.
            const std::string name = tidied(m_personField->get_text());
            const HVDPerson* current = people->find_person(m_prayer->person_id());
            // Checked before the search by name. If persons 4 and 9 are both "Ann Lee" and the
            // prayer has 9, a search could return 4; this return keeps 9.
            if (current != nullptr && tidied(current->full_name()) == name) return HVErrC_ok;
            if (name.empty()) {
                // An id below 0 stands for no person throughout this page, as the tests in
                // update_display and can_apply show.
                m_prayer->set_person_id(-1);
                return HVErrC_ok;
            }
            HVDPerson* person = people->find_person_by_name(name);
            // new_person is called only when the search found nobody, and it hands the created
            // person back through the same pointer.
            if (person == nullptr && is_error(people->new_person(person, name))) return trace_error(HV_LOCATION);
            if (person != nullptr) m_prayer->set_person_id(person->id());
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::person_selected(HVId id) {
    // A negative id means no person was given, so the present link and the typed text both stay.
    if (id.m_id < 0) return;
    m_prayer->set_person_id(id.m_id);
    // The chosen person replaces whatever was typed.
    m_changedFields.erase(m_personField);
    // The field is set here directly, because this slot does not run update_display.
    if (HVPersonMgr* people = people_of(m_database))
        m_personField->set_text(people->person_name(id.m_id), true, false);
}

// A quick note waiting to become an update or an event opens its editor;
// otherwise a new prayer may start with its first update.
void HVDPrayerEditQt::dialog_opened() {
    // Notes of kind 'J' are tested before those of kind 'A', and each branch returns, so at most
    // one editor opens even when both kinds are waiting.
    if (m_database->queries_and_notes()->has_open_notes('J')) {
        update_pressed();
        return;
    }
    if (m_database->queries_and_notes()->has_open_notes('A')) {
        event_pressed();
        return;
    }
    // Reached only when no note is waiting. The manager's initial_update must be on and the prayer
    // new; an existing prayer never opens an editor by itself here.
    HVPrayerMgr* prayers = prayers_of(m_database);
    if (prayers != nullptr && prayers->initial_update() && m_isNew) update_pressed();
}

void HVDPrayerEditQt::replace_details() {
    // The answer arrives in confirm_replace, which does the actual work; nothing is changed before
    // that.
    HVMessageBoxQt::ask(this, &HVDPrayerEditQt::confirm_replace, "Replace Details",
                        "The old details will be saved as an update and the details cleared.", "Ok#Default",
                        "Cancel#Escape", HVWindowQt::dialog_parent(this));
}

// A declined question leaves the fields as typed.
void HVDPrayerEditQt::confirm_replace(string answer) {
    // Compared with the full button string given to ask, including the part after the #, so the
    // two must be changed together.
    if (answer != "Ok#Default") return;
    HVDEntryEditQt::show_step(
        [this] {
            // The details as typed go into the prayer first, so that archive_details works on them
            // and not on an older text.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            // Both are stored now, so the redraw may show the emptied details.
            m_changedFields.erase(m_summaryField);
            m_changedFields.erase(m_detailsField);
            HVVezaz* vezaz = vezaz_of(m_database);
            if (vezaz == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
            // If archiving fails, the page is not redrawn and the fields go on showing the typed
            // text.
            if (is_error(m_prayer->archive_details(vezaz))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

void HVDPrayerEditQt::display_needed() {
    // The journal and event editors are given this slot to call. Fields marked as changed keep
    // their text through the redraw.
    HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION);
}
