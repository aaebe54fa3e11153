// The journal entry page: its buttons and its entry as a small report.
#include "LibVezaz/qt/hvdjournalviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPushButton>

namespace {

// Shows one journal entry as a read-only report and registers that page with the paging view under
// the code 'J'. The constructor builds the form and its buttons, set_journal stores the entry and
// passes it to the base through init_view, and update_display turns it into markup for the text
// browser. The form, its filling and its link handling are borrowed from the event page, so a
// change there shows here too. Registration happens in the constant's initialiser, during static
// initialisation.
const bool s_registered =
    HVDEntryViewQt::register_page_class<HVDJournalViewQt, HVDJournal, &HVDJournalViewQt::set_journal>('J',
                                                                                                     "journal");

}  // namespace

HVDJournalViewQt::HVDJournalViewQt(QWidget* parent)
    : HVDEntryViewBaseQt(parent), m_journal(nullptr), m_deleteButton(nullptr), m_editButton(nullptr) {
    // Fills m_ui, so it has to come before the connection and add_buttons, which both use its
    // widgets.
    m_ui = HVDEventViewQt::build_report_form(this, "HVDJournalViewQt", 372, 503, false);
    // The person and parent links move to their records, as on the event page.
    connect(m_ui.textBrowser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { HVDEventViewQt::follow_record_link(this, url); });
    add_buttons();
}

HVDJournalViewQt::~HVDJournalViewQt() = default;

std::ostream& HVDJournalViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDJournalViewQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

// Each in front of the one before: the bar reads Edit, Delete from the left.
void HVDJournalViewQt::add_buttons() {
    m_ui.buttonBox->set_linked_box(m_ui.mButtonBox);
    m_deleteButton = m_ui.buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this entry.", true,
                                                          false, this, &HVDEntryViewBaseQt::delete_pressed, "Del");
    m_editButton = m_ui.buttonBox->add_button_connected(":/LibGui/images/32/Edit.png", "Edit this entry", true, false,
                                                        this, &HVDEntryViewBaseQt::edit_pressed, "Ctrl+E");
}

// Keeps the typed pointer beside the entry given to the base. If init_view fails, the error is
// traced and returned, but m_journal already points to the new entry.
int HVDJournalViewQt::set_journal(HVDatabase* database, HVDJournal* journal, int index, int count,
                                  HVDEntryViewQt* owner) {
    m_journal = journal;
    if (is_error(init_view(database, journal, index, count, owner, m_ui.buttonBox))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDJournalViewQt::update_display() {
    // Until an entry has been set there is nothing to draw, and that counts as success.
    if (m_database == nullptr || m_journal == nullptr || m_entry == nullptr) return HVErrC_ok;
    auto* vezaz = dynamic_cast<HVVezaz*>(m_database);
    if (vezaz == nullptr) return HVErrC_ok;
    HVMarkupPage page(false);
    HVDEventViewQt::fill_report(page, vezaz, *m_journal, false);
    m_ui.textBrowser->set_markup_keep_scroll(page);
    return HVErrC_ok;
}
