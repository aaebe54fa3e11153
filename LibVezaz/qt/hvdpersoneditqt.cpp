// The entry edit dialog's page for a person: its form, its fields and groups, and their apply.
#include "LibVezaz/qt/hvdpersoneditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/qt/hvdaterepeatqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Builds the form for one person, fills it from the record and writes it back. The registration
// under 'P' lets the dialog create the page; the constructor makes the widgets, then the buttons,
// then the tracking of user changes, and update_display fills the fields. Two sets,
// m_changedFields and m_untickedGroups, keep a redraw from overwriting what the user has altered.
// apply copies the form into the person and commits only when told to, so OK and the reminder
// button can store typed values without a commit.
const char kHelpPage[] = "person_edit.html";
const char kHelpText[] = "This page lets you edit the details of a person.";

// Tabs and line breaks become blanks; blanks, tabs and line breaks go from both ends.
std::string normalised(std::string text) {
    // Characters are replaced one for one, so a run of blanks inside the text keeps its length.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    // For a tab, "Ann", a line break, "Lee" and a blank, first is 1 and the last non-blank is at
    // 7, so the 7 characters "Ann Lee" remain. Text made only of blanks has to return early,
    // because substr throws when it is given npos as its start.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Gives nullptr both for a null database and for one that is not an HVVezaz, so callers have a
// single result to test.
HVPersonMgr* people_of(HVDatabase* database) {
    auto* vezaz = dynamic_cast<HVVezaz*>(database);
    return vezaz == nullptr ? nullptr : vezaz->person_mgr();
}

// The person kind's page in the entry edit dialog.
int build_person_pages(HVDEntryEditQt& dialog) {
    // An entry that is not a person gets no page from here, and that is still reported as success.
    auto* person = dynamic_cast<HVDPerson*>(dialog.entry());
    if (person == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Person");
    auto* page = new HVDPersonEditQt(dialog.database(), person, dialog.text(), dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::PersonPage, page);
    dialog.place_in_stack(page);
    dialog.connect_own_buttons(page);
    dialog.apply_theme(page);
    return HVErrC_ok;
}

// The initialiser makes the registration during static initialisation; the bool itself only gives
// the call somewhere to stand.
const bool s_registered = HVDEntryEditQt::register_pages('P', &build_person_pages);

}  // namespace

HVDPersonEditQt::HVDPersonEditQt(HVDatabase* database, HVDPerson* person, const std::string& prompt, bool isNew,
                                 QWidget* parent)
    : HVDEntryEditPageQt(database, person, isNew, parent), m_personDatabase(database), m_person(person) {
    // The order matters: the buttons and the change tracking both attach to widgets that
    // build_form creates.
    build_form();
    set_up_buttons();
    track_changes();
    if (prompt.empty())
        m_addLabel->hide();
    else
        HVLabelQt::set_text(m_addLabel, prompt);
}

HVDPersonEditQt::~HVDPersonEditQt() = default;

void HVDPersonEditQt::build_form() {
    setObjectName("HVDPersonEditQt");
    resize(925, 928);
    setStyleSheet(QString());
    setWindowTitle("Person Edit");
    m_outerLayout = new_tight_layout(this, "verticalLayout_2");
    m_scrollArea = new HVScrollAreaQt(this);
    m_scrollArea->setObjectName("scrollArea");
    m_scrollArea->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_contents = new QWidget();
    m_contents->setObjectName("scrollAreaWidgetContents");
    m_contents->setGeometry(0, 0, 923, 926);
    m_layout = new QVBoxLayout(m_contents);
    m_layout->setObjectName("verticalLayout");
    // build_grid adds its grid to m_layout, so that layout must exist by now. The group list is
    // added afterwards and so lands beneath the grid.
    build_grid(m_contents);
    m_groupList = new HVSelectListQt(m_contents);
    m_groupList->setObjectName("groupList");
    m_groupList->setStyleSheet(QString());
    m_groupList->setColumnCount(2);
    m_groupList->setHeaderLabels({"Member?", "Group Name"});
    m_groupList->setToolTip("<html><head/><body><p>Lets you select which groups this person belongs to.</p>"
                            "<p>Ticking the tick-box to the left means they should be in that group.</p>"
                            "</body></html>");
    m_layout->addWidget(m_groupList, 1);
    m_layout->addStretch();
    m_scrollArea->setWidget(m_contents);
    m_outerLayout->addWidget(m_scrollArea);
    setTabOrder(m_firstNameField, m_surnameField);
    setTabOrder(m_surnameField, m_emailField);
    setTabOrder(m_emailField, m_groupList);
}

void HVDPersonEditQt::build_grid(QWidget* contents) {
    m_grid = new QGridLayout();
    m_grid->setObjectName("gridLayout");
    m_grid->setVerticalSpacing(10);
    m_addLabel = new HVLabelQt(contents);
    m_addLabel->setObjectName("addLabel");
    QFont bold = m_addLabel->font();
    bold.setWeight(75);
    m_addLabel->setFont(bold);
    m_addLabel->setWordWrap(true);
    m_addLabel->setText("Who are you praying for?");
    m_grid->addWidget(m_addLabel, 0, 0, 1, 2);

    // Returns a plain QLabel pointer, so the casts to HVLabelQt below are valid only where an
    // HVLabelQt was passed in, as the first name, surname and reminder rows do.
    auto label = [&](QLabel* made, const char* name, const char* text, int row) {
        made->setObjectName(name);
        made->setText(text);
        m_grid->addWidget(made, row, 0);
        return made;
    };
    auto field = [&](const char* name, int row) {
        auto* made = new HVLineEditQt(contents);
        made->setObjectName(name);
        m_grid->addWidget(made, row, 1);
        return made;
    };
    m_firstNameLabel = static_cast<HVLabelQt*>(label(new HVLabelQt(contents), "firstNameLabel", "First Name", 1));
    m_firstNameField = field("firstNameField", 1);
    m_firstNameField->setInputMethodHints(Qt::ImhNoPredictiveText);
    m_firstNameField->setToolTip("<html><head/><body><p>The person's first name.</p></body></html>");
    m_firstNameField->setPlaceholderText("or place, or group of people");
    m_surnameLabel = static_cast<HVLabelQt*>(label(new HVLabelQt(contents), "surnameLabel", "Surname", 2));
    m_surnameField = field("surnameField", 2);
    m_surnameField->setInputMethodHints(Qt::ImhNoPredictiveText);
    m_surnameField->setToolTip("<html><head/><body><p>The person's last name or surname.</p></body></html>");
    m_emailLabel = label(new QLabel(contents), "emailLabel", "Email", 3);
    m_emailField = field("emailField", 3);
    m_emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_urlLabel = label(new QLabel(contents), "urlLabel", "Contact URL", 4);
    m_urlField = field("urlField", 4);
    m_urlField->setPlaceholderText("Mailto, web URL or other app.");
    m_contactCheckbox = new QCheckBox(contents);
    m_contactCheckbox->setObjectName("contactCheckbox");
    m_contactCheckbox->setText("Contact Reminders");
    m_grid->addWidget(m_contactCheckbox, 5, 1);
    m_encouragementLabel = static_cast<HVLabelQt*>(
        label(new HVLabelQt(contents), "encouragementLabel", "Reminder\nFrequency", 6));
    m_encouragementField = field("encouragementField", 6);
    m_layout->addLayout(m_grid);
}

void HVDPersonEditQt::set_up_buttons() {
    // Without a dialog button box the page gets no OK, Cancel or Help button, and the rest of the
    // set-up still runs.
    if (HVButtonBoxQt* box = dialog_button_box()) {
        box->add_ok_cancel_connected(this, &HVDPersonEditQt::ok_pressed, this, &HVDPersonEditQt::cancel_pressed);
        box->add_help_button(this, kHelpPage, kHelpText);
    }
    // The leading 1 is what Qt's SLOT macro puts before a slot signature. The slot is named by
    // text, so renaming encouragement_pressed means changing this string as well; the compiler
    // will not notice a mismatch.
    m_encouragementField->add_inline_button(":/LibGui/images/32/Expand.png", "1encouragement_pressed( )", this)
        ->setAccessibleName(tr("Change the reminder frequency"));
    // The text is a description made from the person's repeat. It changes through the button, and
    // apply does not read it back.
    m_encouragementField->set_display_only(true);
    m_urlField->setToolTip(QString::fromStdString(HVPersonData::contact_url_help()));
    m_groupList->m_columnSpec.set_mode(1);
}

// textEdited and clicked are emitted for user actions but not for QLineEdit's setText or
// setChecked, which is why these signals are used to tell typing from filling. The widget's
// address is the key, and nothing here removes it, so an edited field stays the user's for as long
// as the page lives.
void HVDPersonEditQt::track_changes() {
    for (HVLineEditQt* field : {m_firstNameField, m_surnameField, m_emailField, m_urlField})
        connect(field, &QLineEdit::textEdited, this, [this, field] { m_changedFields.insert(field); });
    connect(m_contactCheckbox, &QCheckBox::clicked, this, [this] { m_changedFields.insert(m_contactCheckbox); });
    // Only unticking is remembered. Unticking group 7 puts 7 in the set, and ticking it again
    // takes it out.
    connect(m_groupList, &HVTreeWidgetQt::id_ticked, this, [this](HVId id, bool ticked) {
        if (ticked)
            m_untickedGroups.erase(id.m_id);
        else
            m_untickedGroups.insert(id.m_id);
    });
}

std::ostream& HVDPersonEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("PersonEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- redraw

void HVDPersonEditQt::set_unless_changed(HVLineEditQt* field, const std::string& text) {
    if (m_changedFields.count(field) == 0) field->set_text(text, false, true);
}

// fill_groups uses the person manager without testing it, so it depends on the check made here.
int HVDPersonEditQt::update_display() {
    HVPersonMgr* people = people_of(m_personDatabase);
    if (m_person == nullptr || people == nullptr) return HVErrC_ok;
    if (people->group_count() == 0) m_groupList->hide();
    fill_fields();
    fill_groups();
    return HVErrC_ok;
}

void HVDPersonEditQt::fill_fields() {
    set_unless_changed(m_firstNameField, m_person->first_name());
    set_unless_changed(m_surnameField, m_person->surname());
    set_unless_changed(m_emailField, m_person->email());
    set_unless_changed(m_urlField, m_person->contact_url());
    if (m_changedFields.count(m_contactCheckbox) == 0) m_contactCheckbox->setChecked(m_person->contact_enabled());
    // Refreshed on each redraw without asking m_changedFields, since the user cannot type in this
    // field.
    m_encouragementField->set_text(m_person->encouragement().description(m_person), false, false);
}

void HVDPersonEditQt::fill_groups() {
    const HVIdString groups = people_of(m_personDatabase)->group_choice_list(false);
    m_groupList->begin_fill();
    for (int i = 0; i < groups.size(); ++i) {
        const int id = groups.id_at(i).m_id;
        // A person in group 7 still gets it unticked here if 7 is in m_untickedGroups. A newly
        // ticked group is not in that set; it shows as ticked after a redraw once apply has stored
        // it in the person.
        const bool ticked = m_person->in_group(id) && m_untickedGroups.count(id) == 0;
        m_groupList->add_choice(groups.id_at(i), groups.name_at(i), ticked);
    }
    m_groupList->end_fill();
}

// ---------------------------------------------------------------- apply

int HVDPersonEditQt::apply(bool ok) {
    if (m_person == nullptr) return HVErrC_ok;
    // Names are trimmed and brought onto one line, while the e-mail and URL are stored as get_text
    // returns them.
    m_person->set_first_name(normalised(m_firstNameField->get_text()));
    m_person->set_surname(normalised(m_surnameField->get_text()));
    m_person->set_email(m_emailField->get_text());
    m_person->set_contact_url(m_urlField->get_text());
    // Takes the ticks as they stand in the list; m_untickedGroups only serves redraws.
    m_person->set_groups(m_groupList->m_tickedIds.ids());
    m_person->set_contact(m_contactCheckbox->isChecked());
    m_person->update_reminder();
    // With ok false the person object already holds the new values but nothing has been committed.
    // ok_pressed and encouragement_pressed both call it this way.
    if (!ok) return HVErrC_ok;
    try {
        // A commit can fail through its status or by throwing HVErrDetails, and both ways pass the
        // error on with this location.
        if (is_error(m_personDatabase->commit_edit(m_person->id(), "Edit Person"))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDPersonEditQt::focus_first() { return set_initial_focus(); }

int HVDPersonEditQt::set_initial_focus() {
    m_firstNameField->setFocus(Qt::OtherFocusReason);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDPersonEditQt::ok_pressed() {
    // A result of 2 or more means the fields could not be stored, so the dialog's own OK is not
    // run.
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDPersonEditQt::cancel_pressed() { HVDEntryEditPageQt::cancel_pressed(); }

void HVDPersonEditQt::enter_pressed() {
    // Enter moves from first name to surname and from surname to e-mail, and goes no further.
    // sender() is null when this is called directly and not through a signal, and the focus then
    // stays where it is.
    if (sender() == m_firstNameField)
        m_surnameField->setFocus(Qt::OtherFocusReason);
    else if (sender() == m_surnameField)
        m_emailField->setFocus(Qt::OtherFocusReason);
}

void HVDPersonEditQt::encouragement_pressed() {
    // The repeat dialog is given the address of the person's own repeat, so the person has to stay
    // alive while that dialog uses it. Storing the form first also keeps newly ticked groups,
    // which a redraw reads back from the person.
    HVDEntryEditQt::show_step(
        [this] {
            if (m_person == nullptr) return HVErrC_ok;
            // The repeat dialog and the redraw after it see what was typed.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            return HVDateRepeatQt::open(&m_person->encouragement(), nullptr, m_person->reminder(), false, this);
        },
        HV_LOCATION);
}
