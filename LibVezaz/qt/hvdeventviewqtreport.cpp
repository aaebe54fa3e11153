// The report form, rendering and record links that the event and journal
// pages share.
#include "LibVezaz/qt/hvdeventviewqt.h"

#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QVBoxLayout>

#include <string>

namespace {

// A header line: the label, then the name as a link to the record's decimal id.
HVMarkupParagraph* record_line(const std::string& label, const std::string& name, int id) {
    // The id goes into the link as plain decimal digits because that is the only form record_id_of
    // accepts back, so a record with id 42 gets the link "42" and a click on it leads
    // follow_record_link to record 42.
    auto* line = new HVMarkupParagraph(label, 3, 0);
    auto* link = new HVMarkupTextElement(name, false);
    link->set_link(std::to_string(id));
    line->add_element(link);
    return line;
}

// Adds nothing for an entry that does not repeat. Otherwise it adds one line, such as "Repeating:
// " and the rule's description, with ", End: " joined on only when there is an end text, and a
// second line only when there is a range text.
void add_repeat_lines(HVMarkupPage& page, HVDEntry& entry) {
    const HVDateRepeat& rule = entry.repeat();
    if (!rule.is_repeating()) return;
    std::string text = "Repeating: " + rule.description(&entry);
    const std::string due = rule.offset_text();
    if (!due.empty()) text += ", End: " + due;
    page.add(new HVMarkupParagraph(text, 0, 0));
    const std::string range = rule.range_text(true);
    if (!range.empty()) page.add(new HVMarkupParagraph("Range: " + range, 0, 0));
}

// True when the text is a whole decimal number that fits an id.
bool record_id_of(const QString& text, int& id) {
    if (text.isEmpty()) return false;
    // The digit check comes before toInt because toInt alone would also take a sign or surrounding
    // spaces, so "-1" and "+5" are refused here.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // A string of digits can still be too large: "42" gives 42 and true, while "99999999999"
    // overflows an int, which toInt reports through fits.
    bool fits = false;
    id = text.toInt(&fits);
    return fits;
}

}  // namespace

HVDEntryReportUi HVDEventViewQt::build_report_form(QWidget* page, const char* name, int width, int height,
                                                   bool stretchFrame) {
    HVDEntryReportUi ui;
    page->setObjectName(name);
    page->resize(width, height);
    page->setWindowTitle("Form");
    ui.verticalLayout = new_tight_layout(page, "verticalLayout");
    ui.mButtonBox = new_raised_button_box(page, "mButtonBox");
    ui.verticalLayout->addWidget(ui.mButtonBox);
    ui.mainFrame = new_raised_frame(page, "mainFrame");
    // The two button bars have no stretch of their own, so a factor of 1 gives the frame all the
    // spare height, and 0 leaves the layout to share it by size hints and policies.
    ui.verticalLayout->addWidget(ui.mainFrame, stretchFrame ? 1 : 0);
    ui.verticalLayout_2 = new_tight_layout(ui.mainFrame, "verticalLayout_2");
    ui.textBrowser = named(new HVTextBrowserQt(ui.mainFrame), "textBrowser");
    ui.verticalLayout_2->addWidget(ui.textBrowser);
    ui.buttonBox = new_raised_button_box(page, "buttonBox");
    ui.verticalLayout->addWidget(ui.buttonBox);
    return ui;
}

void HVDEventViewQt::fill_report(HVMarkupPage& page, HVVezaz* database, HVDEntry& entry, bool withRepeat) {
    page.add(new HVMarkupParagraph(entry.display_name(), 1, 0));
    page.add(new HVMarkupParagraph(entry.time().to_text("%C"), 3, 0));
    if (withRepeat) add_repeat_lines(page, entry);
    // A person or parent that the lookup does not find simply has no line, so the report needs no
    // check by the caller for ids that point nowhere.
    if (const HVDPerson* person = database->person_mgr()->find_person(entry.person_id()))
        page.add(record_line("Person: ", person->full_name(), person->id()));
    if (const HVDEntry* parent = database->find_entry(entry.parent_id()))
        page.add(record_line("Parent: ", parent->display_name(), parent->id()));
    page.add(new HVMarkupParagraph(entry.text(), 0, 0));
}

void HVDEventViewQt::follow_record_link(HVDEntryViewBaseQt* page, const QUrl& url) {
    int id = 0;
    // The id is used only after record_id_of has returned true; an ordinary web address fails its
    // digit check and emits nothing.
    if (record_id_of(url.toString(), id)) emit page->go_id(HVId(id, -1, -1), false);
}
