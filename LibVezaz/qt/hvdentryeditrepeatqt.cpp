// The entry edit dialog's repeat tab: the rule editor on the entry's rule, applied at the end.
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <QScrollArea>
#include <QVBoxLayout>

// Puts the repeat-rule form in a scroll area and ties it to the entry's rule. initialise loads the
// rule into the form, where the user edits it, and apply(true) copies the result back to the
// entry. The form is created in build_form, so that call must come before the connections. The
// form's signals for the toolbar and for a sequence are passed on as signals of this page.
HVDEntryEditRepeatQt::HVDEntryEditRepeatQt(HVDatabase* database, HVDEntry* entry, bool isNew, QWidget* parent)
    : HVDEntryEditPageQt(database, entry, isNew, parent), m_scrollArea(nullptr), m_repeatForm(nullptr) {
    build_form();
    connect(m_repeatForm, &HVDateRepeatFormQt::show_hide_toolbar_sig, this,
            &HVDEntryEditRepeatQt::show_hide_toolbar_sig);
    connect(m_repeatForm, &HVDateRepeatFormQt::create_sequence_sig, this, &HVDEntryEditRepeatQt::create_sequence);
}

HVDEntryEditRepeatQt::~HVDEntryEditRepeatQt() = default;

void HVDEntryEditRepeatQt::build_form() {
    // A name set earlier is kept.
    if (objectName().isEmpty()) setObjectName("HVDEntryEditRepeatQt");
    resize(400, 523);
    setWindowTitle("Form");
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName("scrollArea");
    // Lets the contents follow the size of the scroll area instead of keeping their own.
    m_scrollArea->setWidgetResizable(true);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it together with the form inside.
    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    contents->setGeometry(0, 0, 398, 521);
    QVBoxLayout* contentsLayout = new_tight_layout(contents, "verticalLayout_2");
    m_repeatForm = new HVDateRepeatFormQt(contents);
    m_repeatForm->setObjectName("repeatForm");
    contentsLayout->addWidget(m_repeatForm);
    // Called after the contents have their layout; Qt may not show a widget whose layout is added
    // later.
    m_scrollArea->setWidget(contents);
    layout->addWidget(m_scrollArea);
}

std::ostream& HVDEntryEditRepeatQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryEditRepeatQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

int HVDEntryEditRepeatQt::initialise(HVRepeatConfig* workDays, const HVDateSlot& slot, bool showSequence) {
    if (is_error(m_repeatForm->set_repeat(m_entry->repeat(), workDays, slot, showSequence)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditRepeatQt::apply(bool ok) {
    // The form goes first, so its failure leaves the entry's rule unchanged.
    if (is_error(m_repeatForm->apply(ok))) return trace_error(HV_LOCATION);
    // With ok false the form is still applied, but the entry's rule is not written.
    if (ok) m_entry->repeat() = m_repeatForm->repeat();
    return HVErrC_ok;
}

int HVDEntryEditRepeatQt::update_display() {
    if (is_error(m_repeatForm->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A slot has no caller to return a status to, so show_step traces and shows a failure.
void HVDEntryEditRepeatQt::reload_repeat() {
    HVDEntryEditQt::show_step([this] { return m_repeatForm->reload_repeat(m_entry->repeat()); }, HV_LOCATION);
}

// Uses the time the entry holds at this moment, so a changed time must be in the entry before this
// is called.
void HVDEntryEditRepeatQt::reset_seed() { m_repeatForm->reset_seed(m_entry->time()); }

void HVDEntryEditRepeatQt::create_sequence(int count) { emit create_sequence_sig(count); }
