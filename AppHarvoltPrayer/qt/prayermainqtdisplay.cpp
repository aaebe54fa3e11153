// The prayer main window's redraw: the guide, the prayer, focus, event and contact lists,
// and the shortcut buttons.
#include "AppHarvoltPrayer/qt/prayermainqt.h"

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QIcon>
#include <QStyle>
#include <QTimer>

// Redraws the main window from the database in one pass. update_display sorts the prayer types
// into those with reviews and those with prayers left, then hands these lists to the fill
// functions. Filling the review and pray lists also counts the types with a due reminder, and the
// shortcut buttons are chosen from those counts, so they must come after the lists. Each list is
// filled between begin_fill and end_fill, and apart from the full list of prayer types, a list
// with nothing to show is hidden.
const char* const PrayerMainQt::kBackground = ":/HVVezazImages/images/original/Clouds.png";

namespace {
const char* const kReviewGuide = "prayer_guide_review.html";
const int kFeedbackDelayMs = 1000;
const long long kDaySeconds = 86400;
const long long kHalfDay = 43200;
// The today list reaches back this many days, so a pending event stays in view for two weeks after
// its day.
const int kDaysBack = 14;
// Once per run: the feedback prompt after a redraw with nothing left to do.
bool s_feedbackScheduled = false;

// The start of the calendar day that many days from the date's own day; the
// half-day offset keeps clock changes from landing on the wrong day.
HVDate day_start(const HVDate& date, int days) {
    // With days = 1 the offset is 129600 seconds, or 36 hours. That lands at noon tomorrow, or at
    // 11:00 or 13:00 if the clocks change by an hour, and the second start_of_day cuts each of
    // these back to the same midnight. With days = -14 it lands around noon 14 days earlier.
    return (date.start_of_day() + HVDuration::from_seconds(days * kDaySeconds + kHalfDay)).start_of_day();
}

// Prayers, events and people all get rows of this form, so the id alone does not tell which kind a
// row stands for.
HVId row_id(int id) { return HVId(id, -1, -1); }

struct DayButton {
    const char* icon;
    const char* tip;
    const char* shortcut;
    bool atStart;
};
const DayButton kDueReview = {":/HVVezazImages/images/32/DoReview.png", "Review all prayers that have a due warning.",
                              "Ctrl+R", true};
const DayButton kDuePrayer = {":/HVVezazImages/images/32/DoPray.png", "Pray all prayers that have a due warning.",
                              "Shift+Y", true};
const DayButton kAllReviews = {":/HVVezazImages/images/32/DoReviewAll.png", "Review all reviews for today.",
                               "Ctrl+Shift+R", false};
const DayButton kSkipReviews = {":/HVVezazImages/images/32/SkipReview.png", "Skip all reviews for today.", "Shift+K",
                                true};
const DayButton kAllPrayer = {":/HVVezazImages/images/32/DoPrayAll.png", "Pray all prayers for today.",
                              "Ctrl+Shift+Y", false};
const DayButton kFocus = {":/HVVezazImages/images/32/DoFocus.png", "Pray all focus prayers for today.", "Shift+F",
                          true};

// The slot's type is left open because member functions with different parameters have different
// pointer types.
template <class Slot>
void add_day_button(HVButtonBoxQt* box, const DayButton& button, PrayerMainQt* window, Slot slot) {
    box->add_button_connected(button.icon, button.tip, button.atStart, button.atStart, window, slot,
                              button.shortcut);
}

// A page the panel shows already is not loaded again at every redraw; true
// when it was loaded. The loaded page is told by its address: asking whether
// a page was closed names that page the panel's own before it is shown.
bool show_page(HVGuideFormQt* guide, const std::string& page) {
    // The slash makes the whole file name count: an address ending in "/old_page.html" does not
    // match "page.html".
    const std::string tail = "/" + page;
    const std::string& url = guide->url();
    // The length test must come first: the sizes are unsigned, so for an address shorter than the
    // tail the subtraction would wrap round to a huge position.
    const bool shown = url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
    // A hidden guide is loaded again even when its address matches, so the caller is told to add
    // its buttons anew.
    const bool load = !shown || guide->isHidden();
    if (load) guide->set_page(page, false);
    guide->show();
    return load;
}

void show_list(HVTreeWidgetQt* list, const char* icon) {
    list->headerItem()->setIcon(0, QIcon(icon));
    list->show();
}
}  // namespace

// Needs m_database to be set; the redraw functions reach the prayer data through here.
HVPrayerMgr& PrayerMainQt::prayers() const { return *m_database->prayer_mgr(); }

// A failure in the base class or the notes bar ends the redraw before the guide, lists and buttons
// are touched, so these keep their earlier state.
int PrayerMainQt::update_display() {
    m_ui.centralwidget->set_theme(kBackground);
    HVWindowQt::set_background_image(m_ui.scrollAreaWidget, kBackground);
    if (is_error(HVDBManagerQt::update_display())) return trace_error(HV_LOCATION);
    if (is_error(m_ui.notesBar->update_display())) return trace_error(HV_LOCATION);
    show_guide();
    HVPrayerMgr& manager = prayers();
    // The per-type questions below read each type's prayers, not all of them.
    const HVPrayerMgr::PrayersByType byType = manager.prayers_by_type();
    std::vector<int> allTypes;
    std::vector<int> reviewTypes;
    std::vector<int> prayTypes;
    HVPtrArray<HVDPrayerType> sorted = manager.types_sorted();
    // The lists keep the order of types_sorted. One type can land in both reviewTypes and
    // prayTypes, as the two questions are asked separately.
    for (int i = 0; i < sorted.size(); ++i) {
        const int typeId = sorted.at(i)->id();
        allTypes.push_back(typeId);
        if (manager.type_has_reviews(typeId, byType)) reviewTypes.push_back(typeId);
        if (manager.type_has_prayers(typeId, true, true, false, byType)) prayTypes.push_back(typeId);
    }
    // Read once and used for both the focus list and the focus button, so the two agree within a
    // redraw.
    const HVIdList focusIds = manager.focus_list();
    // Both counts must start at zero, as fill_type_list only adds to them.
    int warnedReviews = 0;
    int warnedPrays = 0;
    fill_type_list(m_ui.reviewList, reviewTypes, byType, true, ":/HVVezazImages/images/32/Review.png",
                   warnedReviews);
    fill_type_list(m_ui.prayList, prayTypes, byType, false, ":/HVVezazImages/images/32/Pray.png", warnedPrays);
    fill_prayers_list(allTypes);
    fill_focus_list(focusIds);
    fill_event_list(m_ui.todayList, true);
    fill_event_list(m_ui.tomorrowList, false);
    fill_contact_list();
    fill_shortcuts(static_cast<int>(reviewTypes.size()), static_cast<int>(prayTypes.size()), warnedReviews,
                   warnedPrays, focusIds.size() > 0);
    // The prayer count keeps an empty database, which also has nothing left to do, from bringing
    // up the feedback prompt.
    schedule_feedback(reviewTypes.empty() && prayTypes.empty() && manager.prayer_count() > 0);
    return HVErrC_ok;
}

// The first case that holds wins, so the order matters: no loaded database, then no prayers at
// all, then none prayed yet, then no review history. The review page is also passed over once the
// guide reports it closed.
void PrayerMainQt::show_guide() {
    HVGuideFormQt* guide = m_ui.guideForm;
    HVPrayerMgr& manager = prayers();
    if (!m_database->is_loaded()) {
        guide->hide();
    } else if (manager.prayer_count() < 1) {
        show_page(guide, "prayer_welcome.html");
    } else if (!manager.has_prayed_prayer()) {
        show_page(guide, "prayer_guide_start_pray.html");
    } else if (!guide->is_closed(kReviewGuide) && !manager.has_review_history()) {
        // The buttons are added only when the page was really loaded; otherwise each redraw would
        // add another pair.
        if (show_page(guide, kReviewGuide)) {
            // The leading 1 is the mark Qt's SLOT macro puts before a slot's signature. The slot
            // is found by this text at run time, so renaming set_review means changing it here
            // too.
            guide->add_button("Review", "1set_review( )", this);
            guide->add_button("Just Pray", std::string(), nullptr);
        }
    } else {
        guide->hide();
    }
}

// Every list's rows are made outside it and put in at once: a row added on
// its own costs the list a notice for the row and for each of its cells.
// Warned rows are counted per type, not per row: with single prayers listed a
// type gives many rows, and the day buttons compare against the type count.
void PrayerMainQt::fill_type_list(HVTreeWidgetQt* list, const std::vector<int>& typeIds,
                                  const HVPrayerMgr::PrayersByType& byType, bool review, const char* icon,
                                  int& warned) {
    HVPrayerMgr& manager = prayers();
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    list->begin_fill();
    QList<QTreeWidgetItem*> rows;
    if (typeIds.empty()) {
        list->hide();
    } else {
        show_list(list, icon);
        for (int typeId : typeIds) {
            HVDPrayerType* type = manager.find_prayer_type(typeId);
            // A type that can no longer be found gives no row and is not counted as warned.
            if (type == nullptr) continue;
            const bool due = manager.type_reminder_due(typeId, byType);
            if (due) ++warned;
            // Marks where this type's rows begin, so the warning icon goes on them alone. If
            // earlier types gave 3 rows and this one gives 2, first is 3 and rows 3 and 4 get the
            // icon.
            const int first = rows.size();
            // The setting chooses between a row for each prayer, carrying the prayer's id, and one
            // row for the type, carrying the type's id.
            if (manager.show_prayer()) {
                const HVIdList ids =
                    review ? manager.review_list(typeId, byType) : manager.prayers_of_types({typeId}, byType);
                for (const HVId& id : ids) {
                    HVDPrayer* prayer = manager.find_prayer(id.m_id);
                    if (prayer == nullptr) continue;
                    const std::string text = type->name() + ": " +
                                             m_database->person_mgr()->person_name(prayer->person_id()) + ": " +
                                             prayer->display_name();
                    rows.push_back(list->new_branch(row_id(id.m_id), text));
                }
            } else {
                rows.push_back(list->new_branch(type->make_id(-1), type->name()));
            }
            if (due)
                for (int i = first; i < rows.size(); ++i) rows.at(i)->setIcon(0, warning);
        }
    }
    list->add_branches(rows);
    list->end_fill();
}

// Lists every type, whether or not something is left to do today, and does not hide the list when
// there are none.
void PrayerMainQt::fill_prayers_list(const std::vector<int>& typeIds) {
    HVTreeWidgetQt* list = m_ui.prayersList;
    list->begin_fill();
    if (!typeIds.empty()) {
        QTreeWidgetItem* first = nullptr;
        for (int typeId : typeIds) {
            HVDPrayerType* type = prayers().find_prayer_type(typeId);
            if (type == nullptr) continue;
            QTreeWidgetItem* row = list->add_item(type->make_id(-1), type->name());
            if (first == nullptr) first = row;
        }
        // Makes room for one row more than there are types: 4 types with rows 20 pixels high give
        // a minimum of 100. The height is taken from a real row, so it follows the font and style
        // in use.
        if (first != nullptr)
            list->setMinimumHeight(list->visualItemRect(first).height() * (static_cast<int>(typeIds.size()) + 1));
    }
    list->end_fill();
}

void PrayerMainQt::fill_focus_list(const HVIdList& focusIds) {
    HVTreeWidgetQt* list = m_ui.focusList;
    HVPrayerMgr& manager = prayers();
    list->begin_fill();
    QList<QTreeWidgetItem*> rows;
    if (focusIds.size() == 0) {
        list->hide();
    } else {
        show_list(list, ":/LibGui/images/32/Bookmark.png");
        if (manager.show_prayer()) {
            for (const HVId& id : focusIds) {
                HVDPrayer* prayer = manager.find_prayer(id.m_id);
                if (prayer == nullptr) continue;
                const std::string person = m_database->person_mgr()->person_name(prayer->person_id());
                // A prayer with no person name shows its own name alone, without a leading colon.
                rows.push_back(list->new_branch(
                    row_id(id.m_id), person.empty() ? prayer->display_name() : person + ": " + prayer->display_name()));
            }
        } else {
            // With names kept off the main page a single row gives just the number. Its id of -1
            // stands for no particular prayer.
            rows.push_back(list->new_branch(row_id(-1), std::to_string(focusIds.size()) + " Focus Prayers"));
        }
    }
    list->add_branches(rows);
    list->end_fill();
}

// On 20 March the today list covers the start of 6 March to the end of 20 March, and the other
// list covers 21 March. The time is read once, so both ends of the range belong to the same day.
void PrayerMainQt::fill_event_list(HVTreeWidgetQt* list, bool today) {
    const HVDate now = HVDate::now();
    const HVDateSlot slot = today ? HVDateSlot::from_range(day_start(now, -kDaysBack), now.end_of_day(), true)
                                  : HVDateSlot::day_of(day_start(now, 1));
    HVPtrArray<HVDEvent> events(false);
    m_database->event_mgr()->pending_events(events, slot);
    list->begin_fill();
    QList<QTreeWidgetItem*> rows;
    if (events.size() == 0) {
        list->hide();
    } else {
        show_list(list, ":/LibGui/images/32/Appointment.png");
        for (int i = 0; i < events.size(); ++i) {
            HVDEvent* event = events.at(i);
            // An event whose person is not found is still listed, under its own name only.
            const HVDPerson* person = m_database->person_mgr()->find_person(event->person_id());
            rows.push_back(list->new_branch(row_id(event->id()),
                                            person != nullptr ? person->full_name() + ": " + event->display_name()
                                                              : event->display_name()));
        }
    }
    list->add_branches(rows);
    list->end_fill();
}

// The rows carry person ids, not prayer ids.
void PrayerMainQt::fill_contact_list() {
    HVTreeWidgetQt* list = m_ui.contactList;
    HVPtrArray<HVDPerson> people = prayers().people_to_contact();
    list->begin_fill();
    QList<QTreeWidgetItem*> rows;
    if (people.size() == 0) {
        list->hide();
    } else {
        show_list(list, ":/HVVezazImages/images/32/Contact.png");
        for (int i = 0; i < people.size(); ++i)
            rows.push_back(list->new_branch(row_id(people.at(i)->id()), people.at(i)->full_name()));
    }
    list->add_branches(rows);
    list->end_fill();
}

// Reviews come before prayers: the button for praying everything is offered only when no type has
// reviews left. The focus button depends on neither and may stand alone.
void PrayerMainQt::fill_shortcuts(int reviewTypes, int prayTypes, int warnedReviews, int warnedPrays, bool anyFocus) {
    HVButtonBoxQt* box = m_ui.shortcutButtonbox;
    if (reviewTypes == 0 && prayTypes == 0 && !anyFocus) {
        box->hide();
        return;
    }
    // The old buttons must go first, as every redraw adds its set again.
    box->clear_buttons();
    box->show();
    if (reviewTypes > 0) {
        // The due button appears only when it would differ from the one for all reviews. With 1 of
        // 3 types warned it is added; with 3 of 3 it is left out, and a due prayer button may take
        // its place.
        if (warnedReviews > 0 && warnedReviews < reviewTypes)
            add_day_button(box, kDueReview, this, &PrayerMainQt::do_due_reviews);
        else if (warnedPrays > 0)
            add_day_button(box, kDuePrayer, this, &PrayerMainQt::do_due_prayer);
        add_day_button(box, kAllReviews, this, &PrayerMainQt::do_all_reviews);
        add_day_button(box, kSkipReviews, this, &PrayerMainQt::do_skip_review);
    } else if (prayTypes > 0) {
        // The same rule for prayers: when every type is warned, the button for all prayers already
        // covers them.
        if (warnedPrays > 0 && warnedPrays < prayTypes)
            add_day_button(box, kDuePrayer, this, &PrayerMainQt::do_due_prayer);
        add_day_button(box, kAllPrayer, this, &PrayerMainQt::do_all_prayer);
    }
    if (anyFocus) add_day_button(box, kFocus, this, &PrayerMainQt::do_all_focus);
}

void PrayerMainQt::schedule_feedback(bool nothingToDo) {
    if (!nothingToDo || s_feedbackScheduled) return;
    // Set before the timer fires, so a redraw within that second does not start another one.
    s_feedbackScheduled = true;
    // Passing the window as context makes Qt drop the call if the window is destroyed first.
    QTimer::singleShot(kFeedbackDelayMs, this, &PrayerMainQt::check_feedback);
}
