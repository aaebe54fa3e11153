// The six further pages of the repeat-rule form: times of day, days, work
// days, exclusions, offset and the coming occurrences.
#include "LibDate/qt/hvdaterepeatformqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/dateset/hvdateset.h"
#include "LibDate/dateset/hvdatesetentry.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The wait, in milliseconds, between the two pickers of an exclusion range.
const int kRangeDelayMs = 500;

// Free functions have no tr() of the form, so the context is named here. It must stay equal to the
// class name, or the lookups miss the form's translations.
QString tr_form(const char* text) { return QCoreApplication::translate("HVDateRepeatFormQt", text); }

HVDate parsed(const std::string& text) { return HVDate::parse_expression(text, nullptr, nullptr); }

// An empty box counts as 0, so the user need not fill in all four parts of a duration.
int field_number(HVLineEditQt* edit) { return text_to_int(edit->get_text(), 0); }

// The rule's texts hold what the user typed: shown as text, never as markup.
std::string as_paragraph(const std::string& text) {
    // Escaping has to come first. If the line breaks were put in before it, they would be escaped
    // too and appear as literal text.
    QString html = QString::fromStdString(text).toHtmlEscaped();
    html.replace('\n', "<br/>");
    return ("<p>" + html + "</p>").toStdString();
}

}  // namespace

// ---------------------------------------------------------------- times

int HVDateRepeatFormQt::show_at_page() {
    // open_page gets no page for this one, so the stack is switched here.
    stackedWidget->setCurrentWidget(atPage);
    return traced(
        [this] {
            atSelectList->begin_fill();
            // Row ids are positions in times(). Ticks left from an earlier fill could point to
            // other times now, so they are dropped and each current time is added as ticked.
            atSelectList->m_tickedIds.clear();
            const HVDate today = HVDate::now().start_of_day();
            const std::vector<HVDuration>& times = m_repeat.times();
            for (size_t i = 0; i < times.size(); ++i)
                atSelectList->add_choice(HVId(static_cast<int>(i), -1, -1), (today + times[i]).format("%t"), true);
            if (is_error(atSelectList->end_fill())) return current_error_status();
            // The field is blanked with a value that is_valid() rejects, which add_at_pressed and
            // apply_at_page both read as nothing typed.
            atTimeField->set_time(HVDate::end_of_time());
            atTimeField->focus_hours();
            // The lambda's return type is deduced, so both returns must have the same type; hence
            // the cast to int.
            return static_cast<int>(HVErrC_ok);
        },
        HV_LOCATION);
}

void HVDateRepeatFormQt::add_at_pressed() {
    if (atTimeField->get_time().is_valid()) {
        // The list is copied and then set as a whole, so the rule takes the new time through
        // set_times like any other change.
        std::vector<HVDuration> times = m_repeat.times();
        times.push_back(atTimeField->time_of_day());
        m_repeat.set_times(times);
        // show_at_page blanks the field as well, but not if filling its list fails. Doing it here
        // keeps the time from being added a second time by a later apply.
        atTimeField->set_time(HVDate::end_of_time());
    }
    show_step([this] { return show_at_page(); });
}

// A typed but not yet added time is kept too.
int HVDateRepeatFormQt::apply_at_page() {
    // current refers to the rule's own list, so the new list is finished before set_times replaces
    // it. With 08:00, 12:00 and 18:00 in the rule and ids 0 and 2 ticked, 08:00 and 18:00 are
    // kept; a typed 20:00 is added at the end.
    const std::vector<HVDuration>& current = m_repeat.times();
    std::vector<HVDuration> times;
    for (const HVId& id : atSelectList->m_tickedIds)
        if (id.m_id >= 0 && id.m_id < static_cast<int>(current.size())) times.push_back(current[id.m_id]);
    if (atTimeField->get_time().is_valid()) times.push_back(atTimeField->time_of_day());
    m_repeat.set_times(times);
    // The list has changed, so the rows are rebuilt and their ids match positions in times()
    // again.
    return traced([this] { return show_at_page(); }, HV_LOCATION);
}

void HVDateRepeatFormQt::add_selection_updated() { show_step([this] { return apply_at_page(); }); }

// ---------------------------------------------------------------- days

int HVDateRepeatFormQt::show_days_page(int mode) {
    stackedWidget->setCurrentWidget(onDaysPage);
    // Stored before the filling, as apply_days_page and done_onpage_pressed decide by it how to
    // read the ticks.
    m_pageMode = mode;
    int kind = m_repeat.type();
    bool weeks = false;
    if (mode == 1 || mode == 2) {
        monthCombo->show();
        monthCombo->setAccessibleName(tr_form(mode == 1 ? "Month" : "Weekday"));
        onDaysLabel->setText(tr_form(mode == 1 ? "Select the month and the day of the month"
                                               : "Select the weekday and week number"));
        addMonthDay->hide();
        addWeekDay->hide();
        HVIdString names;
        const HVLocale* locale = HVLocale::instance();
        for (int i = 0; i < (mode == 1 ? 12 : 7); ++i)
            names.add(HVId(i, -1, -1), mode == 1 ? locale->month_name(i, false) : locale->weekday_name(i, false));
        monthCombo->fill_choices(names, HVId(0, -1, -1));
        // The choices differ from the rule's own type here. Mode 1 asks for the days of a month,
        // and mode 2 for the week numbers of a year, although the rule itself repeats by year.
        kind = mode == 1 ? HVDateRepeat::Months : HVDateRepeat::Years;
        weeks = mode == 2;
    } else {
        monthCombo->hide();
        const char* text = "";
        if (kind == HVDateRepeat::Weeks) text = "Select the applicable weekdays";
        if (kind == HVDateRepeat::Months) text = "Select the applicable days of the month";
        if (kind == HVDateRepeat::Years) text = "Use buttons to add the days of the year to repeat on";
        if (kind == HVDateRepeat::SetDates) text = "Use '+' to add extra dates for the repeat";
        onDaysLabel->setText(tr_form(text));
        addMonthDay->setVisible(kind == HVDateRepeat::Years);
        addWeekDay->setVisible(kind == HVDateRepeat::Years);
        onAddButton->setVisible(kind == HVDateRepeat::SetDates);
    }
    HVTreeWidgetQt* lists[] = {onDaysList1, onDaysList2, onDaysList3};
    for (HVTreeWidgetQt* list : lists) {
        list->begin_fill();
        // The adding modes start with nothing ticked: the rule's own codes are no rows of theirs.
        list->m_tickedIds.clear();
        // Each list gets all the rule's ids, although each shows only some of the rows.
        // ticked_day_ids later drops the ids that have no row in their list.
        if (m_repeat.is_set_dates()) {
            for (const HVDate& date : m_repeat.dates()) list->m_tickedIds.add_unique(date.to_id());
        } else if (mode == 0) {
            for (int day : m_repeat.days()) list->m_tickedIds.add_unique_id(day, -1, -1);
        }
    }
    // The choices are spread over three columns: 31 of them put 25 in the first and 6 in the
    // second, and the third stays empty and is hidden below.
    const HVIdString choices = m_repeat.day_choices(kind, weeks);
    for (int i = 0; i < choices.size(); ++i)
        lists[i < 25 ? 0 : i < 50 ? 1 : 2]->add_item(choices.id_at(i), std::string(), choices.name_at(i));
    return traced(
        [&] {
            for (HVTreeWidgetQt* list : lists)
                if (is_error(list->end_fill())) return current_error_status();
            // The rows are counted after end_fill has finished the lists. The first list is shown
            // even when empty.
            onDaysList2->setVisible(onDaysList2->topLevelItemCount() > 0);
            onDaysList3->setVisible(onDaysList3->topLevelItemCount() > 0);
            return static_cast<int>(HVErrC_ok);
        },
        HV_LOCATION);
}

// The ticked ids that are rows of the lists, first list first.
std::vector<HVId> HVDateRepeatFormQt::ticked_day_ids() const {
    // A tick counts only if its own list has a row for it, and an id found twice is taken once.
    // The result follows the columns and not the order of ticking.
    std::vector<HVId> ids;
    for (const HVTreeWidgetQt* list : {onDaysList1, onDaysList2, onDaysList3})
        for (const HVId& id : list->m_tickedIds)
            if (list->find_item(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

int HVDateRepeatFormQt::apply_days_page() {
    const std::vector<HVId> ids = ticked_day_ids();
    if (m_pageMode == 1 || m_pageMode == 2) {
        // In mode 1 this is the month and in mode 2 the weekday, both counted from 0 as the combo
        // was filled.
        const int chosen = monthCombo->current_id().m_id;
        // The adding modes extend the rule's days, whereas the plain list further down replaces
        // them, so that unticking a row removes its day.
        std::vector<int> days = m_repeat.days();
        for (const HVId& id : ids) {
            // The combo's value and the ticked id change places between the two codes: month then
            // day, but week then weekday.
            const int code = m_pageMode == 1 ? make_year_day_code(chosen, id.m_id) : make_year_week_code(id.m_id, chosen);
            // A day the rule already has is not listed twice.
            if (std::find(days.begin(), days.end(), code) == days.end()) days.push_back(code);
        }
        m_repeat.set_days(days);
    } else if (m_repeat.is_set_dates()) {
        std::vector<HVDate> dates;
        // The rows were made from dates with to_id, and from_id turns them back.
        for (const HVId& id : ids) dates.push_back(HVDate::from_id(id));
        // The copy must be made before set_dates, which clears the offset and the work-day rule
        // that are put back afterwards.
        const HVDateRepeat before = m_repeat;
        m_repeat.set_dates(dates);
        keep_offset_and_work(before);
    } else {
        std::vector<int> days;
        for (const HVId& id : ids) days.push_back(id.m_id);
        m_repeat.set_days(days);
    }
    return HVErrC_ok;
}

// Replacing the dates of a set-dates rule clears the rest of it; the offset
// and the work-day mode are the user's and stay.
void HVDateRepeatFormQt::keep_offset_and_work(const HVDateRepeat& before) {
    HVDuration duration;
    int days = 0;
    // The kind decides which setter can restore the offset: a duration needs one value, days at a
    // time need both, and an expression is read from the old rule. Any other kind is restored by
    // clearing.
    switch (before.offset_kind(&duration, &days)) {
    case HVDateRepeat::OffsetDuration:
        m_repeat.set_offset_duration(duration);
        break;
    case HVDateRepeat::OffsetDaysAt:
        m_repeat.set_offset_days_at(duration, days);
        break;
    case HVDateRepeat::OffsetOpen:
        m_repeat.set_offset_open();
        break;
    case HVDateRepeat::OffsetByExpression:
        m_repeat.set_offset_by_expression(before.offset_expression());
        break;
    default:
        m_repeat.clear_offset();
        break;
    }
    int mode = 0;
    int listId = -1;
    // The mode and its list id are read together and set together, as one without the other does
    // not describe the rule.
    before.work_rule(&mode, &listId);
    m_repeat.set_work(mode, listId);
}

void HVDateRepeatFormQt::add_yearday() {
    // The ticks of the plain list are stored first, because the next page clears them. If that
    // fails, the list stays on screen.
    if (show_step([this] { return apply_days_page(); }) < 2) show_step([this] { return show_days_page(1); });
}

void HVDateRepeatFormQt::add_yearweek() {
    // As for add_yearday, the ticks are stored before the lists are refilled with week numbers.
    if (show_step([this] { return apply_days_page(); }) < 2) show_step([this] { return show_days_page(2); });
}

int HVDateRepeatFormQt::add_set_time() {
    return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::set_time_added, true, HVDate::now(),
                                              HVWindowQt::dialog_parent(this));
}

// An empty or unreadable text adds no date, but the list is rebuilt in either case.
void HVDateRepeatFormQt::set_time_added(string text) {
    const HVDate date = text.empty() ? HVDate() : parsed(text);
    if (date.is_valid()) {
        std::vector<HVDate> dates = m_repeat.dates();
        dates.push_back(date);
        const HVDateRepeat before = m_repeat;
        m_repeat.set_dates(dates);
        keep_offset_and_work(before);
    }
    show_step([this] { return show_days_page(0); });
}

// ---------------------------------------------------------------- work days

int HVDateRepeatFormQt::show_workdays_page() {
    stackedWidget->setCurrentWidget(workdaysPage);
    int mode = 0;
    int kind = -1;
    // The rule fills in both values; a kind of -1 means that no work-day list is chosen.
    m_repeat.work_rule(&mode, &kind);
    timeTypeList->m_selectedIds.clear();
    // The default stands for a rule without a work-day mode, and for any mode that the tests below
    // do not name.
    QRadioButton* radio = workdayAnyRadio;
    if (mode == HVDateRepeat::WorkOnly) radio = workdayFixedRadio;
    if (mode == HVDateRepeat::WorkNext) radio = workdayNextRadio;
    if (mode == HVDateRepeat::WorkIfAvailable) radio = workdayDuringRadio;
    radio->setChecked(true);
    if (mode == HVDateRepeat::WorkNone)
        timeTypeList->clear_selection();
    else if (kind != -1)
        timeTypeList->m_selectedIds.add_unique_id(kind, -1, -1);
    // Without a config the list is filled from an empty set of names.
    const HVIdString kinds = m_repeatConfig ? m_repeatConfig->work_day_list_id() : HVIdString();
    return traced([&] { return timeTypeList->fill_from_id_names(kinds); }, HV_LOCATION);
}

void HVDateRepeatFormQt::time_type_selected() {
    // With any day checked a list would have no effect, so picking one moves the choice to a mode
    // that uses it: the fixed one in offset mode 2, the next work day otherwise. A mode the user
    // has already chosen is kept.
    if (timeTypeList->m_selectedIds.size() == 0 || !workdayAnyRadio->isChecked()) return;
    (m_repeat.offset_mode() == 2 ? workdayFixedRadio : workdayNextRadio)->setChecked(true);
}

void HVDateRepeatFormQt::done_workdays_pressed() {
    // The reverse of the mapping in show_workdays_page. The rule is not touched before this slot,
    // so ticking around on the page changes nothing by itself.
    int mode = HVDateRepeat::WorkNone;
    if (workdayNextRadio->isChecked())
        mode = HVDateRepeat::WorkNext;
    else if (workdayFixedRadio->isChecked())
        mode = HVDateRepeat::WorkOnly;
    else if (workdayDuringRadio->isChecked())
        mode = HVDateRepeat::WorkIfAvailable;
    // Any day is 0 whatever kind is selected; without a kind the rule would keep its old mode.
    const int kind = mode == HVDateRepeat::WorkNone ? 0 : timeTypeList->m_selectedIds.first_id();
    m_repeat.set_work(mode, kind);
    return_to_summary();
}

// ---------------------------------------------------------------- exclusions

int HVDateRepeatFormQt::show_exclude_page() {
    excludeList->begin_fill();
    // As on the times page, ids are positions, so old ticks are dropped and each exclusion starts
    // out ticked; unticking one marks it for removal.
    excludeList->m_tickedIds.clear();
    const HVDateSet& exclusions = m_repeat.exclusions();
    for (int i = 0; i < exclusions.size(); ++i) {
        const HVDateSlot& slot = exclusions.at(i)->m_date;
        std::string text = slot.m_start.format("%D");
        const std::string end = slot.m_end.format("%D");
        // The two ends are compared as printed. An exclusion within one day shows a single date,
        // and one from 3 to 5 May shows both.
        if (end != text) text += " to " + end;
        excludeList->add_choice(HVId(i, -1, -1), text, true);
    }
    return traced([this] { return excludeList->end_fill(); }, HV_LOCATION);
}

int HVDateRepeatFormQt::exclude_day() {
    return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::exclude_day_complete, false, HVDate::now(),
                                              HVWindowQt::dialog_parent(this));
}

void HVDateRepeatFormQt::exclude_day_complete(string text) {
    // No date picked leaves the exclusions alone; the list is refilled all the same.
    const HVDate day = text.empty() ? HVDate() : parsed(text);
    if (day.is_valid()) m_repeat.exclude_day(day);
    show_step([this] { return show_exclude_page(); });
}

int HVDateRepeatFormQt::exclude_range() {
    return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::exclude_range_start, false, HVDate::now(),
                                              HVWindowQt::dialog_parent(this));
}

void HVDateRepeatFormQt::exclude_range_start(string text) {
    if (text.empty()) {
        // Giving up at the first picker resets the start, so no date from an earlier range can be
        // combined with a later end.
        s_rangeStart.set_end_of_time();
        return;
    }
    // The date waits in the static member until the second picker answers. The timer is tied to
    // this form, so its call is dropped if the form is destroyed first.
    s_rangeStart = parsed(text);
    // The first picker is still closing: the second opens a moment later.
    if (s_rangeStart.is_valid()) QTimer::singleShot(kRangeDelayMs, this, [this] { exclude_range_call_end(); });
}

// The second picker opens on the first date, which is close to where the range is likely to end.
int HVDateRepeatFormQt::exclude_range_call_end() {
    return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::exclude_range_end, false, s_rangeStart,
                                              HVWindowQt::dialog_parent(this));
}

void HVDateRepeatFormQt::exclude_range_end(string text) {
    const HVDate last = text.empty() ? HVDate() : parsed(text);
    // Picked in either order, the range runs from the earlier day.
    if (last.is_valid() && s_rangeStart.is_valid())
        m_repeat.exclude_range(HVDateSlot::from_range(s_rangeStart, last, true));
    show_step([this] { return show_exclude_page(); });
}

int HVDateRepeatFormQt::apply_exclude_page() {
    HVDateSet kept = m_repeat.exclusions();
    // The loop runs backwards because a removal shifts the later entries. With 0 and 2 of three
    // unticked, removing 2 and then 0 keeps the middle one; going forwards, the old entry 1 would
    // be judged by the tick of 0.
    for (int i = kept.size() - 1; i >= 0; --i)
        if (!excludeList->m_tickedIds.contains_id(i, -1, -1)) kept.remove_at(i);
    m_repeat.set_exclusions(kept);
    // The remaining exclusions have new positions, so the rows are rebuilt to match them. The
    // stack is not switched here.
    return traced([this] { return show_exclude_page(); }, HV_LOCATION);
}

// ---------------------------------------------------------------- offset

int HVDateRepeatFormQt::show_offset_page() {
    stackedWidget->setCurrentWidget(offsetPage);
    // The rule is validated before its offset is read, and a failure leaves the boxes unfilled.
    if (is_error(traced([this] { return m_repeat.validate(); }, HV_LOCATION))) return current_error_status();
    const bool dueMode = m_repeat.offset_mode() == 3;
    offsetTypeLabel->setText(tr_form(dueMode ? "Set start after time to..." : "Set end time to..."));
    const QString side = tr_form(dueMode ? "Before the due date..." : "After the start time...");
    radioHours->setText(side);
    radioDays->setText(side);
    // An open start and an offset left out exist only in mode 3; apply_offset_page checks the mode
    // again for the same two choices.
    radioBlank->setVisible(dueMode);
    radioEndLast->setVisible(dueMode);
    HVDuration duration;
    int days = 0;
    const int kind = m_repeat.offset_kind(&duration, &days);
    {
        // The edit slots of this page check a radio button when a value changes. The blockers keep
        // the filling from counting as such a change.
        const QSignalBlocker b1(daysField), b2(hoursField), b3(minutesField), b4(secondsField), b5(days2Field),
            b6(offsetTimeField);
        for (HVLineEditQt* edit : {daysField, hoursField, minutesField, secondsField, days2Field, expressionField})
            edit->clear();
        if (kind == HVDateRepeat::OffsetDuration) {
            // The split gives days, hours, minutes, seconds and a fifth part that the page does
            // not show. An offset of 1 day and 2.5 hours fills the boxes with 1, 2, 30 and 0.
            int parts[5] = {0, 0, 0, 0, 0};
            duration.split(&parts[0], &parts[1], &parts[2], &parts[3], &parts[4]);
            HVLineEditQt* edits[] = {daysField, hoursField, minutesField, secondsField};
            for (int i = 0; i < 4; ++i) edits[i]->setText(QString::number(parts[i]));
        } else if (kind == HVDateRepeat::OffsetDaysAt) {
            days2Field->setText(QString::number(days));
            offsetTimeField->set_time_of_day(duration);
        } else if (kind == HVDateRepeat::OffsetByExpression) {
            expressionField->setText(QString::fromStdString(m_repeat.offset_expression()));
        }
    }
    QRadioButton* radios[] = {radioHours, radioDays, radioEndLast, radioBlank, radioExpression};
    // The offset kind is used as an index, so the order of the buttons must follow the values of
    // the kinds in HVDateRepeat.
    radios[kind]->setChecked(true);
    return HVErrC_ok;
}

// Typing a value also selects the choice it belongs to; otherwise apply_offset_page would go by
// the old button and ignore the typing.
void HVDateRepeatFormQt::offset_time_edited() { radioHours->setChecked(true); }
void HVDateRepeatFormQt::offset_days_edited() { radioDays->setChecked(true); }

int HVDateRepeatFormQt::apply_offset_page() {
    const bool dueMode = m_repeat.offset_mode() == 3;
    // Days stay separate, and the rest is added up in seconds: 1 day, 2 hours and 30 minutes give
    // 1 day and 7200 + 1800 = 9000 seconds. If no usable choice is checked, mode 3 clears the
    // offset and the others get 3600 seconds, one hour.
    if (radioHours->isChecked())
        m_repeat.set_offset_duration(HVDuration::from_parts(
            field_number(daysField),
            field_number(secondsField) + 60 * field_number(minutesField) + 3600 * field_number(hoursField), 0));
    else if (radioDays->isChecked())
        m_repeat.set_offset_days_at(offsetTimeField->time_of_day(), field_number(days2Field));
    else if (radioBlank->isChecked() && dueMode)
        m_repeat.set_offset_open();
    else if (radioEndLast->isChecked() && dueMode)
        m_repeat.clear_offset();
    else if (radioExpression->isChecked())
        // Only the offset: the rule keeps its own type.
        m_repeat.set_offset_by_expression(expressionField->get_text());
    else if (dueMode)
        m_repeat.clear_offset();
    else
        m_repeat.set_offset_duration(HVDuration::from_seconds(3600));
    return HVErrC_ok;
}

// ---------------------------------------------------------------- occurrences

int HVDateRepeatFormQt::show_details_page() {
    // Kept occurrences are dropped, so the page lists what the rule gives after the latest edits.
    m_repeat.clear_slots();
    // Without a start in the seed slot the list begins at midnight, so occurrences earlier today
    // are included.
    const HVDate base = m_slot.m_start.is_valid() ? m_slot.m_start : HVDate::now().start_of_day();
    std::vector<HVDateSlot> occurrences;
    if (is_error(count_occurrences(base, occurrences))) return trace_error(HV_LOCATION);
    // The offset mode decides which side the rule itself describes: in mode 2 the start, with the
    // offset giving the end, and in mode 3 the due time, with the offset giving the start after.
    // Other modes have one column title and no second line.
    const int mode = m_repeat.offset_mode();
    std::string expressions = m_repeat.expression_text();
    std::string natural = m_repeat.description(m_repeatConfig);
    QStringList header = {tr_form("Repeat Time"), QString()};
    if (mode == 2) {
        expressions = "Start: " + expressions + "\nEnd: " + m_repeat.offset_expression_text();
        natural = "Start: " + natural + "\nEnd: " + m_repeat.offset_text();
        header = QStringList{tr_form("Start"), tr_form("End")};
    } else if (mode == 3) {
        expressions = "Due: " + expressions + "\nStart After: " + m_repeat.offset_expression_text();
        natural = "Due: " + natural + "\nStart After: " + m_repeat.offset_text();
        header = QStringList{tr_form("Start After"), tr_form("Due")};
    }
    expressionsField->set_text_keep_scroll(as_paragraph(expressions));
    naturalField->set_text_keep_scroll(as_paragraph(natural));
    slotList->setHeaderLabels(header);
    slotList->begin_fill();
    for (const HVDateSlot& occurrence : occurrences) {
        // The second column is filled only when the end is later than the start. An occurrence
        // that is a single moment leaves it empty.
        const bool ranged = occurrence.m_end > occurrence.m_start;
        // The rows share one id, as they are there to be read and done_list_pressed takes nothing
        // back from them.
        slotList->add_item(HVId(0, -1, -1), occurrence.m_start.format("%C"),
                           ranged ? occurrence.m_end.format("%C") : std::string());
    }
    return traced([this] { return slotList->end_fill(); }, HV_LOCATION);
}
