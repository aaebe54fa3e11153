// The prayer main window's commands that arrive as URLs (praying, reviewing, a note, a
// person) and the reminders it collects for the notification list and opens.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hvstepguard.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibCore/textstr/hvtagvalue.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvnoteentryqt.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace {
// The daily update that makes the day's selection current.
const int kDailyUpdate = 2;
const char* const kNotePlaceholder = "Enter the note details";
// The text the note entry handed out last while it stayed open.
const char* const kPendingNote = "pendingUrlNote";

// A URL is outside text any web page can send: its note keeps its line breaks
// and loses every other control character.
std::string without_controls(const std::string& text) {
    QString kept = QString::fromStdString(text);
    kept.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    kept.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (const QChar c : kept)
        if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control) out.append(c);
    return out.toStdString();
}

int url_count(const HVTagValue& query) { return query.get_int("count", -1); }
}  // namespace

int PrayerMainQt::handle_url(const std::string& command, const std::string& rest, const HVTagValue& query) {
    HV_CHECK(guarded_step([this] { return prayers().recalculate(kDailyUpdate); }, HV_LOCATION));
    run_url_command(command, rest, query);
    HV_CHECK(guarded_step([this] { return update_after_edit(); }, HV_LOCATION));
    return HVErrC_ok;
}

// The commands report their own failures: none is passed on. Any web page
// can send a URL, so what it opens changes nothing until the person acts.
void PrayerMainQt::run_url_command(const std::string& command, const std::string& rest, const HVTagValue& query) {
    HVScopeGuard byLink(&m_runningLink);
    if (equal_ignore_case(command, "Note")) {
        show_step([this, &rest] { return open_url_note(rest); }, HV_LOCATION);
    } else if (equal_ignore_case(command, "Start")) {
        // The program is brought up and refreshed by the update that follows.
    } else if (equal_ignore_case(command, "ReviewDue")) {
        do_due_reviews();
    } else if (equal_ignore_case(command, "ReviewAll")) {
        do_all_reviews();
    } else if (equal_ignore_case(command, "PrayDue")) {
        do_due_prayer(url_count(query));
    } else if (equal_ignore_case(command, "PrayAll")) {
        do_all_prayer(url_count(query));
    } else if (equal_ignore_case(command, "Focus")) {
        do_all_focus(url_count(query));
    } else if (equal_ignore_case(command, "Person")) {
        show_step([this, &query] { return show_url_person(query); }, HV_LOCATION);
    }
}

// The note is only offered: nothing is stored until the user presses Ok.
int PrayerMainQt::open_url_note(const std::string& text) {
    return HVNoteEntryQt::open_for(without_controls(text), kNotePlaceholder, this, "1url_note_text( string )", this);
}

// The entry hands out its text on Ok and on "another" (staying open), and its
// original text on Cancel; a text is stored once the entry went on after it:
// by handing out the next one, or by closing with Ok.
void PrayerMainQt::url_note_text(string text) {
    auto* entry = qobject_cast<HVNoteEntryQt*>(sender());
    if (entry == nullptr) return;
    const QVariant earlier = entry->property(kPendingNote);
    if (earlier.isValid()) {
        display_error_status(store_url_note(earlier.toString().toStdString()), 2);
    } else {
        connect(entry, &HVDialogQt::finished_closing, this, [this, entry](int result) {
            if (result == HVErrC_ok)
                display_error_status(store_url_note(entry->property(kPendingNote).toString().toStdString()), 2);
        });
    }
    entry->setProperty(kPendingNote, QString::fromStdString(text));
}

// The window's refresh after the command shows the new note in the notes bar.
int PrayerMainQt::store_url_note(const std::string& text) {
    if (text.empty()) return HVErrC_ok;
    return guarded_step([this, &text] { return m_database->queries_and_notes()->add_note(text); }, HV_LOCATION);
}

int PrayerMainQt::show_url_person(const HVTagValue& query) {
    std::string name;
    std::string normal;
    query.get(name, "person", std::string());
    normalise_whitespace(normal, name, true, true, true, true);
    const HVDPerson* person = m_database->person_mgr()->find_person_by_name(normal);
    if (person == nullptr) return HVDPersonListQt::open(m_database, std::string(), std::string(), std::string(), this);
    HVIdList one;
    one.append(HVId(person->id(), -1, -1));
    return view_entries(one, 0);
}

int PrayerMainQt::collect_notifications(HVNotifyList& list) {
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(m_database->notifications());
    if (!items) return HVErrC_ok;
    for (int i = 0; i < items->size(); ++i) list.add_item(*items->at(i));
    return HVErrC_ok;
}

int PrayerMainQt::open_notified(const HVIdList& ids) {
    const int id = ids.first_id();
    if (prayers().find_prayer_type(id) != nullptr) {
        // A reminder of one type prays every type whose reminder is due.
        do_due_prayer(-1);
    } else if (m_database->person_mgr()->find_person(id) != nullptr ||
               m_database->event_mgr()->find_event(id) != nullptr) {
        HVIdList one;
        one.append(HVId(id, -1, -1));
        HV_CHECK(guarded_step([this, &one] { return view_entries(one, 0); }, HV_LOCATION));
    }
    m_ui.notifyBar->notify_list()->clear_selection();
    return HVErrC_ok;
}
