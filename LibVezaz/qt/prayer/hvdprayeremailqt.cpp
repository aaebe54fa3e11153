// The dialog that picks who gets a prayer e-mail and hands it to the mail handler.
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"

#include "LibComms/email/hvemail.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shows one tickable row per person who has an e-mail address and, on Ok, writes the ticked ids
// back to the caller's list and mails the prepared text to those people. Control enters through
// open(), which builds the dialog, connects the caller's callback and only then shows it.
// update_display() fills the rows from the database's person manager and can run again, since it
// carries the current ticks over. do_ok() stores the choice, has recipients() turn ids into one
// address line, and closes unless an error was displayed.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDPrayerEmailQt", text); }

// The cast gives null both for a null database and for one that is not an HVVezaz. Callers take
// null to mean that there are no people, not that something failed.
HVPersonMgr* people_of(HVDatabase* database) {
    auto* vezaz = dynamic_cast<HVVezaz*>(database);
    return vezaz != nullptr ? vezaz->person_mgr() : nullptr;
}

}  // namespace

HVDPrayerEmailQt::HVDPrayerEmailQt(HVDatabase* database, const std::string& subject, const std::string& body,
                                   std::vector<int>* personIds, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_subject(subject),
      m_body(body),
      m_personIds(personIds),
      m_shown(false) {
    setup_ui();
    setup_buttons();
}

HVDPrayerEmailQt::~HVDPrayerEmailQt() {}

// Returning HVErrC_ok means only that the dialog was put up. The user's choice comes later,
// through the callback and personIds, so the caller must not read the list straight after this
// call.
int HVDPrayerEmailQt::open(HVDatabase* database, const std::string& subject, const std::string& body,
                           std::vector<int>* personIds, HVSlotQt callback, QWidget* parent) {
    try {
        if (database == nullptr || personIds == nullptr)
            return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDPrayerEmailQt(database, subject, body, personIds, parent);
        // Connected before the dialog is shown, so that even an immediate close reaches the
        // callback. The leading 2 is the prefix Qt's SIGNAL macro puts before a signature; the
        // text is matched at run time, so renaming the signal would still compile but fail here.
        if (is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
            dialog->deleteLater();
            return trace_error(HV_LOCATION);
        }
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Widgets appear from top to bottom in the order they are added: button box, intro, list, hint,
// second button box. The hint starts hidden, and update_display() decides between it and the intro
// once the rows are known.
void HVDPrayerEmailQt::setup_ui() {
    setObjectName("HVDPrayerEmailQt");
    resize(400, 300);
    setWindowTitle(tr_text("Send by E-mail"));
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    introLabel = named(new QLabel(this), "introLabel");
    introLabel->setWordWrap(true);
    introLabel->setMargin(12);
    introLabel->setText(
        tr_text("Tick the people to send this to. Ok opens the e-mail, addressed to them, in your mail program."));
    verticalLayout->addWidget(introLabel);
    emailList = named(new HVSelectListQt(this), "emailList");
    emailList->headerItem()->setText(0, tr_text("1"));
    emailList->setHeaderHidden(true);
    emailList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    emailList->setRootIsDecorated(false);
    emailList->setItemsExpandable(false);
    emailList->setSortingEnabled(true);
    emailList->setAllColumnsShowFocus(true);
    verticalLayout->addWidget(emailList);
    hintLabel = named(new QLabel(this), "hintLabel");
    hintLabel->setWordWrap(true);
    hintLabel->setMargin(12);
    hintLabel->setText(
        tr_text("Nobody has an e-mail address yet. Add one in a person's details to send this by e-mail."));
    hintLabel->hide();
    verticalLayout->addWidget(hintLabel);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

void HVDPrayerEmailQt::setup_buttons() {
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDPrayerEmailQt::ok_pressed, this, &HVDPrayerEmailQt::cancel_pressed);
    buttonBox->add_help_button(this, "prayer_email.html", "This page lets send an email for this prayer.");
    // The base dialog's accept and reject signals run the same slots as the Ok and Cancel buttons,
    // so both routes store the ids and report the result alike.
    connect(this, &HVDialogQt::accept_dialog, this, &HVDPrayerEmailQt::ok_pressed);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDPrayerEmailQt::cancel_pressed);
}

std::ostream& HVDPrayerEmailQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerEmailQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDPrayerEmailQt::update_display() {
    HVPersonMgr* people = people_of(m_database);
    if (people == nullptr) return HVErrC_ok;
    // The ticks are read before the refill starts and set again once the rows exist. If the caller
    // passes 3 and 8 and the user unticks 8, the next redraw takes 3 from the widget instead of
    // bringing 8 back from the caller's list.
    const std::vector<int> ticked = m_shown ? emailList->m_tickedIds.ids() : *m_personIds;
    m_shown = true;
    emailList->begin_fill();
    for (int i = 0; i < people->person_count(); ++i) {
        const HVDPerson* person = people->person_at(i);
        if (person == nullptr || person->email().empty()) continue;
        emailList->add_choice(HVId(person->id(), -1, -1), person->full_name(), false);
    }
    emailList->set_selected_ids(ticked);
    if (is_error(emailList->end_fill())) return trace_error(HV_LOCATION);
    // An empty list would leave the user guessing why Ok sends nothing.
    hintLabel->setVisible(emailList->topLevelItemCount() == 0);
    // isVisibleTo() asks whether the label would show if the dialog did. Plain isVisible() is
    // false while the dialog itself is still hidden, so a first fill before showing would leave
    // the intro up beside the hint.
    introLabel->setVisible(!hintLabel->isVisibleTo(this));
    return HVErrC_ok;
}

// An address that would end the recipients of a mail link or split it in
// two is left out and named in refused.
std::string HVDPrayerEmailQt::recipients(HVDatabase* database, const std::vector<int>& personIds,
                                         std::vector<std::string>* refused) {
    std::string text;
    HVPersonMgr* people = people_of(database);
    if (people == nullptr) return text;
    for (int id : personIds) {
        const HVDPerson* person = people->find_person(id);
        // The ids come from the caller, so one may belong to a person since removed or left
        // without an address. Such an id is passed over silently, whereas an unusable address is
        // reported through refused.
        if (person == nullptr || person->email().empty()) continue;
        if (!HVEMail::is_link_address(person->email())) {
            if (refused != nullptr) refused->push_back(person->email());
            continue;
        }
        // The separator goes in only once an address has been accepted, so skipped people leave no
        // stray comma: with the second of three skipped, the result is the first and third joined
        // by one comma.
        if (!text.empty()) text += ", ";
        text += person->email();
    }
    return text;
}

// The caller's list is replaced before anything is sent, so it holds the ticked ids even when
// sending fails. It also keeps people whose address is refused: with 3 and 8 ticked and 8 refused,
// the list has both but the mail goes to 3 alone.
int HVDPrayerEmailQt::do_ok() {
    *m_personIds = emailList->m_tickedIds.ids();
    std::vector<std::string> refused;
    const std::string to = recipients(m_database, *m_personIds, &refused);
    int status = HVErrC_ok;
    for (const std::string& address : refused) status = HVEMail::report_refused_address(address);
    if (!to.empty()) {
        // With no usable address nothing is sent. A failure here replaces the status left by a
        // refused address, so it is the one displayed below.
        const int sent = HVEMail::send_email(m_subject, to, m_body, std::string(), true);
        if (is_error(sent)) status = trace_error(HV_LOCATION);
    }
    // At severity 2 or more the dialog stays open with its ticks, so the user can change the
    // choice. The slot still gets HVErrC_ok, as the error has already been displayed.
    if (display_error_status(status, 2) >= 2) return HVErrC_ok;
    return close_dialog(HVErrC_ok, false);
}

void HVDPrayerEmailQt::ok_pressed() { guard_slot([this] { return do_ok(); }, HV_LOCATION); }

// Leaves the caller's list untouched, since only do_ok() writes to it.
void HVDPrayerEmailQt::cancel_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}
