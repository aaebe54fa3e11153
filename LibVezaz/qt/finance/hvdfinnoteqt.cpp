// The quick finance note's work: its words guessed into fields, moved by the user, and the
// transaction made from them.
#include "LibVezaz/qt/finance/hvdfinnoteqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCheckBox>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The keys a note line "$<Key>=value" may set, in the order their values
// become words, with the field each value goes to.
struct NoteKey {
    const char* m_name;
    int m_field;
};
const NoteKey kNoteKeys[] = {{"Time", HVDFinNoteQt::DateField},
                             {"Amount", HVDFinNoteQt::AmountField},
                             {"Details", HVDFinNoteQt::DetailsField},
                             {"Organisation", HVDFinNoteQt::OrganisationField}};
const int kKeyCount = sizeof kNoteKeys / sizeof kNoteKeys[0];
const int kTimeKey = 0;
const int kAmountKey = 1;

// The key's index when the line is "$<Key>=value" with one of the note keys,
// the value given; -1 for any other line, which is ordinary text.
int keyed_line(const std::string& line, std::string& value) {
    if (line.compare(0, 2, "$<") != 0) return -1;
    std::string key;
    const size_t close = static_cast<size_t>(extract_until_text(line, key, ">", 2));
    if (key.empty() || close + 1 >= line.size() || line[close + 1] != '=') return -1;
    for (int i = 0; i < kKeyCount; ++i) {
        if (key != kNoteKeys[i].m_name) continue;
        value = line.substr(close + 2);
        return i;
    }
    return -1;
}

bool is_date_word(const std::string& word) { return HVDate::parse_expression(word, nullptr, nullptr).is_valid(); }

}  // namespace

HVDTransaction HVDFinNoteQt::s_transaction(HVDTransaction::Income);
int HVDFinNoteQt::s_finishedNoteId = -1;

HVDFinNoteQt::HVDFinNoteQt(HVDatabase* database, int noteId, const HVSlotQt& callback, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_noteId(noteId), m_callback(callback) {
    setup_ui();
}

HVDFinNoteQt::~HVDFinNoteQt() = default;

int HVDFinNoteQt::open(HVDatabase* database, int noteId, HVSlotQt callback, QWidget* parent) {
    if (database == nullptr || database->queries_and_notes()->find_note(noteId) == nullptr)
        return report_warning(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: note != nullptr");
    try {
        auto* dialog = new HVDFinNoteQt(database, noteId, callback, parent);
        if (is_error(dialog->initialise()) ||
            is_error(callback.connect(dialog, "2create_transaction( )", Qt::AutoConnection))) {
            delete dialog;
            return trace_error(HV_LOCATION);
        }
        const int status = run_dialog(dialog);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDFinNoteQt::dump(std::ostream& out, int indent) const {
    HVDump d("FinanceNoteQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDFinNoteQt::initialise() {
    add_buttons();
    connect_rows();
    if (is_error(parse_note())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- the words

int HVDFinNoteQt::parse_note() {
    const HVDBNote* note = m_database->queries_and_notes()->find_note(m_noteId);
    if (note == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: note != nullptr");
    m_words.clear();
    std::string keyed[kKeyCount];
    std::string freeText;
    for (std::string line : split_text(note->text(), '\n')) {
        // A note written on a Windows computer ends its lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string value;
        const int key = keyed_line(line, value);
        if (key >= 0)
            keyed[key] = value;
        else
            freeText += line + ' ';
    }
    for (const std::string& piece : split_text(freeText, ' ')) {
        std::string word;
        normalise_whitespace(word, piece, true, true, true, true);
        if (!word.empty()) add_word(word, NoField);
    }
    if (keyed[kAmountKey].empty()) guess_amount();
    if (keyed[kTimeKey].empty()) guess_date();
    for (int i = 0; i < kKeyCount; ++i)
        if (!keyed[i].empty()) add_word(keyed[i], kNoteKeys[i].m_field);
    if (!any_word_in(DateField))
        m_rows[DateField].m_edit->set_text(note->create_time().format("%C"), false, false);
    return refresh_words();
}

// A word given to a field goes into its edit at once.
void HVDFinNoteQt::add_word(const std::string& text, int field) {
    m_words.push_back(Word{text, NoField});
    if (field != NoField) assign_word(static_cast<int>(m_words.size()) - 1, field);
}

// The first word that reads as a number other than 0 (a NaN counts) is the amount.
void HVDFinNoteQt::guess_amount() {
    for (size_t i = 0; i < m_words.size(); ++i) {
        if (m_words[i].m_field != NoField || HVLocale::instance()->parse_real(m_words[i].m_text) == 0) continue;
        assign_word(static_cast<int>(i), AmountField);
        return;
    }
}

// Every word that is a date expression joins the date, such as "Monday" and "10:30".
void HVDFinNoteQt::guess_date() {
    for (size_t i = 0; i < m_words.size(); ++i)
        if (m_words[i].m_field == NoField && is_date_word(m_words[i].m_text))
            assign_word(static_cast<int>(i), DateField);
}

bool HVDFinNoteQt::any_word_in(int field) const {
    for (const Word& word : m_words)
        if (word.m_field == field) return true;
    return false;
}

int HVDFinNoteQt::assign_word(int index, int field) {
    if (index >= 0 && index < static_cast<int>(m_words.size()) && field >= 0 && field < FieldCount) {
        Word& word = m_words[static_cast<size_t>(index)];
        word.m_field = field;
        HVLineEditQt* edit = m_rows[field].m_edit;
        const std::string before = edit->get_text();
        edit->set_text(before.empty() ? word.m_text : before + ' ' + word.m_text, false, false);
    }
    return refresh_words();
}

// Text typed into the edit by hand goes with it; the words go back to their places.
int HVDFinNoteQt::return_words(int field) {
    if (field >= 0 && field < FieldCount) m_rows[field].m_edit->set_text(std::string(), false, false);
    for (Word& word : m_words)
        if (word.m_field == field) word.m_field = NoField;
    return refresh_words();
}

int HVDFinNoteQt::refresh_words() {
    try {
        if (is_error(draw_words(true))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// A redraw keeps the word the user selected: Add gives that one to a field.
int HVDFinNoteQt::update_display() { return draw_words(false); }

// The words still in the list; after a change of them the first is selected.
int HVDFinNoteQt::draw_words(bool selectFirst) {
    wordList->begin_fill();
    if (selectFirst) wordList->clear_selection();
    bool first = selectFirst;
    for (size_t i = 0; i < m_words.size(); ++i) {
        if (m_words[i].m_field != NoField) continue;
        const int index = static_cast<int>(i);
        // The refill keeps the selection it began with: the new one is given row by row.
        if (first) wordList->m_selectedIds.add_unique_id(index, -1, -1);
        if (selectFirst)
            wordList->add_item_selected(HVId(index, -1, -1), first, m_words[i].m_text);
        else
            wordList->add_item(HVId(index, -1, -1), m_words[i].m_text);
        first = false;
    }
    if (is_error(wordList->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- the transaction

// The opener deletes the note once the transaction made from it is
// committed; here its id is only noted, unless the note is to be retained.
int HVDFinNoteQt::make_transaction(int type) {
    s_transaction.clear(true);
    s_transaction.set_trans_type(type);
    s_transaction.set_summary(m_rows[DetailsField].m_edit->get_text());
    s_transaction.set_organisation(m_rows[OrganisationField].m_edit->get_text());
    const std::string date = m_rows[DateField].m_edit->get_text();
    if (!date.empty()) s_transaction.set_time(HVDateSlot::from_date(HVDate::parse_expression(date, nullptr, nullptr)));
    const std::string amount = m_rows[AmountField].m_edit->get_text();
    if (!amount.empty()) s_transaction.set_amount(HVLocale::instance()->parse_real(amount));
    s_finishedNoteId = retainCheck->isChecked() ? -1 : m_noteId;
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDFinNoteQt::close_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

int HVDFinNoteQt::sender_field(QPushButton* FieldRow::*button) const {
    for (int field = 0; field < FieldCount; ++field)
        if (sender() != nullptr && sender() == m_rows[field].*button) return field;
    return NoField;
}

void HVDFinNoteQt::add_pressed() {
    const int field = sender_field(&FieldRow::m_addButton);
    if (field == NoField) return;
    guard_slot([this, field] { return assign_word(wordList->m_selectedIds.first_id(), field); }, HV_LOCATION);
}

void HVDFinNoteQt::remove_pressed() {
    const int field = sender_field(&FieldRow::m_upButton);
    if (field == NoField) return;
    guard_slot([this, field] { return return_words(field); }, HV_LOCATION);
}

void HVDFinNoteQt::run_command(int type) {
    if (guard_slot([this, type] { return make_transaction(type); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION) >= 2) return;
    emit create_transaction();
}

void HVDFinNoteQt::income_transaction() { run_command(HVDTransaction::Income); }

void HVDFinNoteQt::expense_transaction() { run_command(HVDTransaction::Expense); }

void HVDFinNoteQt::account_transaction() { run_command(HVDTransaction::AccountTransfer); }

void HVDFinNoteQt::budget_transaction() { run_command(HVDTransaction::BudgetTransfer); }
