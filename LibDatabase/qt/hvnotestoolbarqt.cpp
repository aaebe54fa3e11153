// The strip that shows the quick notes one at a time, steps between them, sends and deletes them.
#include "LibDatabase/qt/hvnotestoolbarqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvnoteentryqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shows a database's quick notes one at a time in an editable field, where the user steps through
// them, passes one on, sends it to an address or deletes it. The shared state is a database
// pointer and one index: the buttons change the index or the note table and then call
// update_display, which clamps the index and loads the field. Typing goes the other way, from the
// field into the note at that index. Handlers that redraw first move the focus off the field,
// which would otherwise keep its old text.
const char* const kNoteMarker = "$<Note>";

}  // namespace

HVNotesToolbarQt::HVNotesToolbarQt(QWidget* parent) : HVWidgetQt(parent), m_database(nullptr), m_currentIndex(0) {
    // The widgets must exist before the connections, since the pointers to them are set only in
    // here.
    set_up_widgets();
    connect(m_noteField, &QLineEdit::textChanged, this, &HVNotesToolbarQt::note_changed);
    connect(m_noteField, &HVLineEditQt::focused, this, &HVNotesToolbarQt::note_focused);
    connect(m_upButton, &QPushButton::clicked, this, &HVNotesToolbarQt::up_pressed);
    connect(m_downButton, &QPushButton::clicked, this, &HVNotesToolbarQt::down_pressed);
    connect(m_doneButton, &QPushButton::clicked, this, &HVNotesToolbarQt::done_pressed);
    connect(m_deleteButton, &QPushButton::clicked, this, &HVNotesToolbarQt::delete_pressed);
    connect(m_urlButton, &QPushButton::clicked, this, &HVNotesToolbarQt::url_pressed);
}

HVNotesToolbarQt::~HVNotesToolbarQt() = default;

QPushButton* HVNotesToolbarQt::new_bar_button(const char* name, const char* icon, const char* says) {
    // Uses m_mainFrame as parent and owner and m_horizontalLayout for the place, so both must be
    // made before the first button. The buttons stand in the order of the calls.
    auto* button = new QPushButton(m_mainFrame);
    button->setObjectName(QString::fromLatin1(name));
    // The button has an icon and no text, so this name is all a screen reader can announce.
    button->setAccessibleName(QString::fromLatin1(says));
    button->setMaximumSize(QSize(40, 40));
    button->setFlat(true);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    m_horizontalLayout->addWidget(button);
    return button;
}

void HVNotesToolbarQt::set_up_widgets() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("HVNotesToolbarQt"));
    resize(486, 34);
    setStyleSheet(QStringLiteral("background: white;"));
    m_verticalLayout = new_tight_layout(this, "verticalLayout");
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_horizontalLayout = new QHBoxLayout(m_mainFrame);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_noteField = new HVLineEditQt(m_mainFrame);
    m_noteField->setObjectName(QStringLiteral("noteField"));
    m_noteField->setAccessibleName(QStringLiteral("Note"));
    m_horizontalLayout->addWidget(m_noteField);
    m_downButton = new_bar_button("downButton", ":/LibGui/images/32/Down.png", "Next note");
    m_upButton = new_bar_button("upButton", ":/LibGui/images/32/Up.png", "Previous note");
    m_doneButton = new_bar_button("doneButton", ":/LibGui/images/32/Tick.png", "Mark the note done");
    m_urlButton = new_bar_button("urlButton", ":/LibGui/images/32/SendURL.png", "Send the note to a link");
    m_deleteButton = new_bar_button("deleteButton", ":/LibGui/images/32/Delete.png", "Delete the note");
    m_deleteButton->setMinimumSize(QSize(0, 0));
    m_verticalLayout->addWidget(m_mainFrame);
}

std::ostream& HVNotesToolbarQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNotesToolbarQt", &out, indent);
    d.add("m_currentIndex", std::to_string(m_currentIndex));
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

// Notes made only of white space are removed; the index is left to the next
// redraw to clamp.
int HVNotesToolbarQt::set_database(HVDatabase* database) {
    // Only the pointer is kept, and nothing is redrawn here: the caller has to run update_display
    // for the strip to show the new notes. Null detaches the strip, which then hides at the next
    // redraw.
    m_database = database;
    if (database == nullptr) return HVErrC_ok;
    // Runs from the end because a delete moves the later notes down. With blank notes at 1 and 2,
    // a forward loop would delete 1, find the old 2 in its place and step past it.
    for (int i = database->queries_and_notes()->note_count() - 1; i >= 0; --i) {
        const HVDBNote* note = database->queries_and_notes()->note_at(i);
        if (note == nullptr) continue;
        std::string plain;
        normalise_whitespace(plain, note->text(), true, true, true, true);
        if (plain.empty()) database->queries_and_notes()->delete_note(note->id());
    }
    return HVErrC_ok;
}

HVDBNote* HVNotesToolbarQt::current_note() const {
    // Looked up again at each call, so the strip holds no note pointer that a delete could leave
    // dangling. Callers must expect null.
    return m_database != nullptr ? m_database->queries_and_notes()->note_at(m_currentIndex) : nullptr;
}

int HVNotesToolbarQt::update_display() {
    // No database counts as no notes, so both cases hide the strip.
    const int count = m_database != nullptr ? m_database->queries_and_notes()->note_count() : 0;
    if (count == 0) {
        hide();
        return HVErrC_ok;
    }
    show();
    // Notes may have gone since the last redraw: with index 4 and 3 notes left, the index becomes
    // 2. This has to come before the field is loaded, as note_changed writes to the note at this
    // index.
    if (m_currentIndex >= count) m_currentIndex = count - 1;
    if (m_currentIndex < 0) m_currentIndex = 0;
    // While the user is in the field, its text is never replaced.
    if (const HVDBNote* note = current_note()) m_noteField->set_text(note->text(), true, true);
    // Each step button is hidden at its end of the list, so a single note shows neither.
    m_upButton->setVisible(m_currentIndex != 0);
    m_downButton->setVisible(m_currentIndex != count - 1);
    m_urlButton->setVisible(!m_database->queries_and_notes()->note_urls().empty());
    return HVErrC_ok;
}

int HVNotesToolbarQt::go_to_note(int index) {
    // The focus moves even when the index turns out to be out of range; such an index is then
    // ignored and still returns ok.
    m_doneButton->setFocus();
    if (m_database == nullptr || index < 0 || index >= m_database->queries_and_notes()->note_count()) return HVErrC_ok;
    m_currentIndex = index;
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVNotesToolbarQt::add_note(QWidget* parent) {
    // The slot is named as text, with the leading 1 that Qt's SLOT macro adds, so renaming
    // add_completed or changing its parameter means changing this string as well.
    HVNoteEntryQt::open_for(std::string(), "Enter the note details", parent, "1add_completed( string )", this);
}

void HVNotesToolbarQt::add_completed(string text) {
    int status = HVErrC_ok;
    try {
        // An empty text adds no note but still goes on to the redraw below.
        if (!text.empty() && m_database != nullptr) {
            status = m_database->queries_and_notes()->add_note(text);
            if (is_error(status)) status = trace_error(HV_LOCATION);
            // The focus may have come back to the field: off it, the redraw shows the new note.
            m_doneButton->setFocus();
            // The new note is taken to be the last one: with 3 notes after the add, the index
            // becomes 2.
            m_currentIndex = m_database->queries_and_notes()->note_count() - 1;
        }
        if (!is_error(status) && is_error(update_display())) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    // Errors are shown here, as a slot has no caller to return them to. The other views are told
    // to redraw only when the level stays below 2.
    if (display_error_status(status, 2) < 2) emit do_update_display();
}

void HVNotesToolbarQt::note_changed(QString text) {
    // Without a database there is no note to take the typed text.
    if (m_database == nullptr) return;
    const int count = m_database->queries_and_notes()->note_count();
    if (m_currentIndex >= count) m_currentIndex = count - 1;
    if (m_currentIndex < 0) m_currentIndex = 0;
    // Each edit goes straight into the note, so there is no separate step that stores the field.
    if (HVDBNote* note = current_note()) note->set_text(text.toStdString());
}

void HVNotesToolbarQt::copy_note_text() {
    // The copy takes just the selected text, so the whole field is selected first. This replaces
    // what the clipboard held.
    m_noteField->selectAll();
    m_noteField->copy();
}

void HVNotesToolbarQt::note_focused() { copy_note_text(); }

void HVNotesToolbarQt::enter_pressed() {
    // The copy comes before the redraw, while the field still holds what the user typed.
    copy_note_text();
    m_doneButton->setFocus();
    int status = HVErrC_ok;
    try {
        if (is_error(update_display())) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        // The exception becomes a status here, because Qt does not support exceptions that leave a
        // slot.
        status = trace_error(HV_LOCATION);
    }
    if (display_error_status(status, 2) < 2) emit do_update_display();
}

// Moving the focus off the field first lets the redraw load the new note.
void HVNotesToolbarQt::step_to(int index) {
    m_doneButton->setFocus();
    // The index is not checked here: up_pressed and down_pressed test the range before they call.
    m_currentIndex = index;
    update_display();
    emit do_update_display();
}

void HVNotesToolbarQt::up_pressed() {
    if (m_database != nullptr && m_currentIndex > 0) step_to(m_currentIndex - 1);
}

void HVNotesToolbarQt::down_pressed() {
    if (m_database != nullptr && m_currentIndex < m_database->queries_and_notes()->note_count() - 1) step_to(m_currentIndex + 1);
}

void HVNotesToolbarQt::done_pressed() {
    const HVDBNote* note = current_note();
    if (note == nullptr) return;
    // The id is taken before the redraw and the signals, so the note pointer is not needed once
    // receivers may have changed the notes.
    const int noteId = note->id();
    copy_note_text();
    m_doneButton->setFocus();
    update_display();
    emit do_go_note(noteId);
    emit do_update_display();
}

void HVNotesToolbarQt::delete_pressed() {
    const HVDBNote* note = current_note();
    if (note == nullptr) return;
    const int noteId = note->id();
    m_deleteButton->setFocus();
    m_database->queries_and_notes()->delete_note(noteId);
    // Shows the note before the deleted one: deleting at index 2 shows index 1. At index 0 the
    // index stays, and the note that followed moves into view.
    if (m_currentIndex > 0) --m_currentIndex;
    update_display();
    emit do_update_display();
}

void HVNotesToolbarQt::url_pressed() {
    // The note is null without a database too, so this check also covers the use of m_database
    // below.
    if (current_note() == nullptr) return;
    const std::vector<std::string> urls = m_database->queries_and_notes()->note_urls();
    // A single address needs no question, several are offered for choice, and with none nothing
    // happens.
    if (urls.size() == 1) {
        url_selected(urls.front());
    } else if (urls.size() > 1) {
        HVSelectBoxQt::select(this, &HVNotesToolbarQt::url_selected, "Select URL", "Select URL", urls, false, this);
    }
}

// The note goes into the address percent-encoded, so that it stays one value
// (a mail body, a query) and cannot add parts of its own.
bool HVNotesToolbarQt::open_note_address(const std::string& address) {
    // Tolerant parsing repairs small slips in a stored address, such as a stray percent sign,
    // instead of rejecting it.
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    // Addresses from the database file travel through shared places.
    if (!HVUrlOpener::is_stored_data_scheme(url.scheme().toLower())) {
        HVMessageBoxQt::show_message("Send Note",
                                     "The notes address was not opened: the scheme \"" +
                                         url.scheme().toStdString() + "\" is not allowed.",
                                     this);
        return false;
    }
    if (!HVUrlOpener::open(url)) {
        HVMessageBoxQt::show_message("Send Note", "No program could open the notes address.", this);
        return false;
    }
    return true;
}

void HVNotesToolbarQt::url_selected(string url) {
    // The select box reports its choice through this slot with the address alone, so the note is
    // looked up here.
    const HVDBNote* note = current_note();
    if (note == nullptr || url.empty()) return;
    // For the text "a & b" this gives a%20%26%20b, so the ampersand cannot start another field in
    // the address.
    const std::string encoded = QUrl::toPercentEncoding(QString::fromStdString(note->text())).toStdString();
    std::string address;
    replace_text(address, url, kNoteMarker, encoded, false);
    // The sent note is deleted only once the desktop took the address.
    if (!address.empty() && !open_note_address(address)) return;
    // The text stays on the clipboard after the note is deleted. This has to come first, since
    // delete_pressed loads another note into the field.
    copy_note_text();
    m_doneButton->setFocus();
    delete_pressed();
}
