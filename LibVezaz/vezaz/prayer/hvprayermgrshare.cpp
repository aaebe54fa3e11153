// A prayer put into a text to share, plain or as HTML, with its updates and events.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <memory>

#include "LibCore/textstr/extract.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

namespace {

const char* const kPlainDate = "%C";
const char* const kHtmlDate = "%N%O";

// The text on one line: each line end becomes a blank.
std::string flattened(const std::string& text) {
    std::string out;
    return replace_text(out, text, "\n", " ", false);
}

// "<prefix><date>: <name>\n- <details>\n\n"
void append_dated(std::string& out, const char* prefix, const HVDEntry& entry) {
    // The details are flattened so that each entry's "- " item stays on one line, and the closing
    // blank line sets it apart from the next entry.
    out += prefix + entry.time().to_text(kPlainDate) + ": " + entry.display_name() + "\n- " + flattened(entry.text()) +
           "\n\n";
}

// A level-4 dated heading and the details, one paragraph per line.
void add_dated(HVMarkupPage& page, const HVDEntry& entry, bool named, const std::string& details) {
    std::string heading = entry.time().to_text(kHtmlDate);
    // Without a name the heading is the date alone, as for an update that has no text of its own.
    if (named) heading += ": " + entry.display_name();
    page.add(new HVMarkupParagraph(heading, 4, 0));
    page.add_text(details);
}

}  // namespace

// The prayer is dereferenced for both forms, so the caller must pass one that is not null.
std::string HVPrayerMgr::share_text(const HVDPrayer* prayer, bool html) const {
    return html ? share_html(*prayer) : share_plain(*prayer);
}

std::string HVPrayerMgr::share_plain(const HVDPrayer& prayer) const {
    // A type "Family", a person "Ann" and a prayer "Health" give "Family: Ann: Health" and a blank
    // line.
    std::string out = type_name(prayer.type_id()) + ": " + m_vezaz->person_mgr()->person_name(prayer.person_id()) +
                      ": " + prayer.display_name() + "\n\n";
    // With no details the label is left out too, so no empty item appears.
    if (!prayer.text().empty()) out += "Original Prayer Details:\n- " + flattened(prayer.text()) + "\n\n";
    // The array is deleted on return. Its size is read without a null test, so an empty list must
    // still come as an array.
    const std::unique_ptr<HVPtrArray<HVDEvent>> events(prayer.event_list(false));
    for (int i = 0; i < events->size(); ++i) append_dated(out, "Upcoming event on ", *events->at(i));
    const std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer.update_list());
    for (int i = 0; i < updates->size(); ++i) {
        const HVDJournal& update = *updates->at(i);
        // An update without text of its own falls back to its full text, and its name is then left
        // out of the line.
        if (!update.text().empty())
            append_dated(out, "Update on ", update);
        else
            out += "Update on " + update.time().to_text(kPlainDate) + "\n- " + flattened(update.full_text()) + "\n\n";
    }
    return out;
}

std::string HVPrayerMgr::share_html(const HVDPrayer& prayer) const {
    HVMarkupPage page(false);
    // Heading levels nest the page: 2 for the prayer, 3 for its type and person, 4 for each dated
    // event or update.
    page.add(new HVMarkupParagraph(prayer.display_name(), 2, 0));
    page.add(new HVMarkupParagraph(
        type_name(prayer.type_id()) + ": " + m_vezaz->person_mgr()->person_name(prayer.person_id()), 3, 0));
    // Passed on with its line ends, unlike in the plain form, since they divide the paragraphs
    // here.
    page.add_text(prayer.text());
    const std::unique_ptr<HVPtrArray<HVDEvent>> events(prayer.event_list(false));
    for (int i = 0; i < events->size(); ++i) add_dated(page, *events->at(i), true, events->at(i)->text());
    const std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer.update_list());
    for (int i = 0; i < updates->size(); ++i) {
        const HVDJournal& update = *updates->at(i);
        // One test picks both the heading and the body, which keeps this form in step with the
        // choice made in share_plain.
        const bool detailed = !update.text().empty();
        add_dated(page, update, detailed, detailed ? update.text() : update.full_text());
    }
    return HVHtmlRenderer::page_to_html(page);
}
