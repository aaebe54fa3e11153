// The repeat-rule form: loading a rule, its summary row by row, and applying the edits.
#include "LibDate/qt/hvdaterepeatformqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvdurationqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

// Being static, this one value is shared by every form in the process. It starts as a value that
// is_valid() rejects, so exclude_range_end adds no range until exclude_range_start has stored a
// real date.
HVDate HVDateRepeatFormQt::s_rangeStart = HVDate::end_of_time();

namespace {

// The window in days is 100 times 365, so leap days leave it some 25 days short of a hundred
// calendar years.
const int kWindowDays = 36500;
// This cap goes into each listing, so a rule without an end date cannot fill the whole window. It
// also bounds the count that create_sequence sends.
const int kMaxOccurrences = 200;

}  // namespace

// Slots have no caller that could take a status, so the failure is displayed here. Callers compare
// the result with 2: below that they go on, from 2 upwards they stop. Exceptions other than
// HVErrDetails pass through.
int HVDateRepeatFormQt::show_step(const std::function<int()>& step) {
    try {
        return display_error_status(step(), 2);
    } catch (const HVErrDetails&) {
        return display_error_status(current_error_status(), 2);
    }
}

// A status that is_error does not count as an error is dropped, and the caller gets HVErrC_ok
// instead. Nested calls each add their own location, so a failure inside update_display called
// from set_repeat carries both.
int HVDateRepeatFormQt::traced(const std::function<int()>& step, const std::string& location) {
    try {
        if (is_error(step())) return trace_error(location);
    } catch (...) {
        // Only a handler can pass on the exception in flight, so the location has to be added
        // inside the catch block.
        rethrow_traced_error(location);
    }
    return HVErrC_ok;
}

// The interval starts at -1 because update_display compares it with 0 or the rule's own interval.
// The first redraw therefore finds a difference and fills hmsField.
HVDateRepeatFormQt::HVDateRepeatFormQt(QWidget* parent)
    : HVWidgetQt(parent), m_repeatConfig(nullptr), m_pageMode(0), m_showSequence(false), m_hmsInterval(-1) {
    // The widget pointers have no initial values, so setup_ui must create the widgets before
    // connect_widgets or any other method touches them.
    setup_ui(this);
    connect_widgets();
}

HVDateRepeatFormQt::~HVDateRepeatFormQt() {}

std::ostream& HVDateRepeatFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDateRepeatFormQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- loading

int HVDateRepeatFormQt::set_repeat(const HVDateRepeat& repeat, HVRepeatConfig* config, const HVDateSlot& slot,
                                   bool showSequence) {
    // The rule is copied but the config is kept as a pointer. It may be null, in which case the
    // work-day row is hidden; otherwise it must stay alive for as long as this form uses it.
    m_repeat = repeat;
    m_repeatConfig = config;
    m_slot.m_start = slot.m_start;
    m_slot.m_end = slot.m_end;
    m_showSequence = showSequence;
    sequenceButton->setVisible(showSequence);
    return traced([this] { return update_display(); }, HV_LOCATION);
}

// The config, the seed slot and the sequence button stay as set_repeat left them. Edits that were
// not yet applied to the old rule are lost with it.
int HVDateRepeatFormQt::reload_repeat(const HVDateRepeat& repeat) {
    m_repeat = repeat;
    return traced([this] { return update_display(); }, HV_LOCATION);
}

// Nothing is redrawn, because the summary does not show the slot. The new times count from the
// next listing, type change or details page.
void HVDateRepeatFormQt::reset_seed(const HVDateSlot& slot) {
    m_slot.m_start = slot.m_start;
    m_slot.m_end = slot.m_end;
}

// ---------------------------------------------------------------- summary

void HVDateRepeatFormQt::set_row(QWidget* rowLabel, QWidget* control, bool shown) {
    // The first widget need not be a label: the interval row passes everyField here and everyUnit
    // as the control, so the number and its unit appear and vanish together.
    if (rowLabel) rowLabel->setVisible(shown);
    control->setVisible(shown);
}

// The text as the edit shows it is what apply compares against: a focused
// edit keeps what the user is typing.
void HVDateRepeatFormQt::draw_text(HVLineEditQt* edit, const std::string& text) {
    // Focus is checked before the text is set, and the cursor of an edit in use is left where the
    // user has it.
    const bool kept = !edit->isReadOnly() && edit->hasFocus();
    edit->set_text(text, true, !edit->isReadOnly());
    // A long text shows from its beginning.
    if (!kept) edit->setCursorPosition(0);
    // Reading the text back from the edit, instead of storing the argument, means a later
    // difference can only come from a change made after this redraw.
    m_drawn[edit] = edit->get_text();
}

bool HVDateRepeatFormQt::edited(HVLineEditQt* edit) const {
    // An edit that was never drawn has no entry and counts as edited, so its text is written
    // rather than silently dropped.
    const auto drawn = m_drawn.find(edit);
    return drawn == m_drawn.end() || drawn->second != edit->get_text();
}

// In offset mode 2 the rule's expression yields the start and the offset yields the end; in the
// other modes the expression yields the due time. This method and offset_expression_field always
// return opposite fields, so the two texts cannot land in the same edit.
HVLineEditQt* HVDateRepeatFormQt::occurrence_expression_field() const {
    return m_repeat.offset_mode() == 2 ? repStartField : repDueField;
}

HVLineEditQt* HVDateRepeatFormQt::offset_expression_field() const {
    return m_repeat.offset_mode() == 2 ? repDueField : repStartField;
}

int HVDateRepeatFormQt::update_display() {
    return traced(
        [this] {
            const int type = m_repeat.type();
            const int mode = m_repeat.offset_mode();
            repeatCombo->fill_choices(HVDateRepeat::type_choices(), HVId(type, -1, -1));
            repeatCombo->setEnabled(!m_repeat.is_fixed(HVDateRepeat::FixedType));

            // The order of these two lines matters. set_row shows label and field for any rule
            // with an interval, then the next line hides the field again unless the rule repeats
            // by seconds, leaving the label for everyField.
            set_row(everyLabel, hmsField, m_repeat.uses_interval());
            hmsField->setVisible(type == HVDateRepeat::Seconds);
            set_row(everyField, everyUnit, m_repeat.uses_times());
            // Other types count as interval 0 here. A 90 second rule changed to another type
            // resets the field to 0, and changing it back finds 90 against 0 and fills the field
            // again.
            const int interval = type == HVDateRepeat::Seconds ? m_repeat.interval() : 0;
            if (interval != m_hmsInterval) {
                // The blocker keeps this fill from raising the field's signals, which would look
                // like an edit by the user.
                const QSignalBlocker blocker(hmsField);
                hmsField->set_duration(HVDuration::from_seconds(interval));
                m_hmsInterval = interval;
            }
            // The baseline is taken from the field even when it was not refilled, so apply
            // compares like with like.
            m_drawnInterval = hmsField->get_duration();
            draw_text(everyField, std::to_string(m_repeat.interval()));

            set_row(onLabel, onField, m_repeat.uses_days() || m_repeat.is_set_dates());
            draw_text(onField, m_repeat.days_text());

            set_row(atLabel, atField, m_repeat.uses_times() && !m_repeat.has_no_times());
            std::string times;
            // The times are durations since midnight, and format works on dates. Adding each one
            // to the start of today gives a date whose time part can be printed: 9 hours becomes
            // nine o'clock today.
            const HVDate today = HVDate::now().start_of_day();
            for (const HVDuration& at : m_repeat.times())
                times += (times.empty() ? "" : ", ") + (today + at).format("%t");
            draw_text(atField, times);

            const bool periodicOrSet = m_repeat.uses_offset();
            // Without a config, or with one that has no work-day lists, there is nothing to choose
            // from, so the row is hidden even for a rule that could use it.
            set_row(forLabel, forField,
                    periodicOrSet && m_repeatConfig != nullptr && m_repeatConfig->has_work_day_lists());
            draw_text(forField, m_repeat.work_text(true, m_repeatConfig));
            set_row(openLabel, openField, periodicOrSet && (mode == 2 || mode == 3));
            draw_text(openField, m_repeat.offset_text());

            // The expression rows swap places in offset mode 2.
            HVLineEditQt* occurrence = occurrence_expression_field();
            HVLineEditQt* offset = offset_expression_field();
            QLabel* occurrenceLabel = mode == 2 ? repStartLabel : repDueLabel;
            QLabel* offsetLabel = mode == 2 ? repDueLabel : repStartLabel;
            // An offset expression has a meaning only in modes 2 and 3, where a second time is
            // derived from the first.
            const bool offsetShown = (mode == 2 || mode == 3) && m_repeat.uses_offset_expression();
            // Both rows are set on each redraw, since a change of offset mode can turn the row
            // that held the expression into the one that holds the offset.
            set_row(occurrenceLabel, occurrence, m_repeat.is_expression());
            set_row(offsetLabel, offset, offsetShown);
            draw_text(occurrence, m_repeat.expression());
            // A part of the rule marked as fixed is still shown, but its field is disabled.
            occurrence->setEnabled(!m_repeat.is_fixed(HVDateRepeat::FixedExpression));
            draw_text(offset, m_repeat.offset_expression());
            offset->setEnabled(!m_repeat.is_fixed(HVDateRepeat::FixedOffsetExpression));

            const bool ranged = m_repeat.uses_range();
            set_row(startRepLabel, startRepField, ranged);
            draw_text(startRepField, m_repeat.begin().format("%C"));
            startRepField->setEnabled(!m_repeat.is_fixed(HVDateRepeat::FixedBegin));
            set_row(endRepLabel, endRepField, ranged);
            draw_text(endRepField, m_repeat.end().format("%C"));
            endRepField->setEnabled(!m_repeat.is_fixed(HVDateRepeat::FixedEnd));
            set_row(excludeLabel, excludeField, ranged);
            draw_text(excludeField, m_repeat.exclusions_text());
            return update_labels();
        },
        HV_LOCATION);
}

// This is separate from update_display so that field_changed can refresh the wording after each
// edit without rewriting the edits themselves.
int HVDateRepeatFormQt::update_labels() {
    everyUnit->setText(QString::fromStdString(m_repeat.unit_text()));
    openLabel->setText(
        QCoreApplication::translate("HVDateRepeatFormQt", m_repeat.offset_mode() == 2 ? "End" : "Open"));
    return HVErrC_ok;
}

// Only the edits whose text differs from the last redraw are read back: a
// date text need not read back as the same date, and a write clears the
// field's fixed bit.
int HVDateRepeatFormQt::apply(bool /*ok*/) {
    // Failures leave this method as exceptions, since it returns HVErrC_ok whenever it reaches its
    // end. After each write the baseline moves to the current text, so a second call does not
    // write the same value again.
    const int type = m_repeat.type();
    if (type == HVDateRepeat::Seconds && hmsField->get_duration() != m_drawnInterval) {
        // Under one second there is no interval to store.
        const long long seconds = hmsField->get_duration().whole_seconds();
        if (seconds >= 1) {
            // The limit is the largest int, 2147483647. A longer duration is stored as that value,
            // and the cast cannot overflow.
            m_repeat.set_interval(static_cast<int>(std::min<long long>(seconds, 0x7fffffff)));
            // Recording the stored interval makes the next redraw see no change and leave the
            // field as the user typed it.
            m_hmsInterval = m_repeat.interval();
        }
        // The baseline moves even when nothing was stored. A half second is thus looked at once
        // and not again until the field changes.
        m_drawnInterval = hmsField->get_duration();
    }
    if (m_repeat.uses_times() && edited(everyField)) {
        // The interval is at least 1: a typed 0 or -3 is stored as 1, while the edit shows the
        // typed text until the next redraw.
        m_repeat.set_interval(std::max(1, text_to_int(everyField->get_text(), 1)));
        m_drawn[everyField] = everyField->get_text();
    }
    // The two fields trade roles with the offset mode, so they are looked up at each call rather
    // than named directly.
    if (type == HVDateRepeat::Expression) {
        HVLineEditQt* occurrence = occurrence_expression_field();
        HVLineEditQt* offset = offset_expression_field();
        if (edited(occurrence)) {
            m_repeat.set_expression(occurrence->get_text(), false);
            m_drawn[occurrence] = occurrence->get_text();
        }
        if (edited(offset)) {
            m_repeat.set_offset_expression(offset->get_text(), false);
            m_drawn[offset] = offset->get_text();
        }
    }
    if (m_repeat.uses_range()) {
        if (edited(startRepField)) {
            m_repeat.set_begin(HVDate::parse_expression(startRepField->get_text(), nullptr, nullptr), false);
            m_drawn[startRepField] = startRepField->get_text();
        }
        if (edited(endRepField)) {
            m_repeat.set_end(HVDate::parse_expression(endRepField->get_text(), nullptr, nullptr), false);
            m_drawn[endRepField] = endRepField->get_text();
        }
    }
    return HVErrC_ok;
}

// The labels are refreshed only if apply stayed below severity 2. The edits are not redrawn here,
// which would disturb the typing.
void HVDateRepeatFormQt::field_changed() {
    if (show_step([this] { return apply(true); }) < 2)
        show_step([this] { return update_labels(); });
}

// ---------------------------------------------------------------- type and occurrences

HVDate HVDateRepeatFormQt::anchor() const { return m_repeat.offset_mode() == 2 ? m_slot.m_start : m_slot.m_end; }

// From the base (now when it is not a date) over the next hundred years.
int HVDateRepeatFormQt::count_occurrences(const HVDate& base, std::vector<HVDateSlot>& out) {
    const HVDate from = base.is_valid() ? base : HVDate::now();
    const HVDateSlot window = HVDateSlot::from_range(from, from + HVDuration::from_parts(kWindowDays, 0, 0), false);
    // The listing expects a current occurrence. Giving both ends the end-of-time value says there
    // is none to start from.
    HVDateSlot current;
    current.m_start = HVDate::end_of_time();
    current.m_end = HVDate::end_of_time();
    return traced(
        [&] { return m_repeat.list_occurrences(current, window, kMaxOccurrences, m_repeatConfig, out); },
        HV_LOCATION);
}

void HVDateRepeatFormQt::type_changed(HVId id) {
    // The occurrences are thrown away; the call is made for its effect on the rule. It has to run
    // before set_type_checked, while the rule still has its old type.
    std::vector<HVDateSlot> scratch;
    // Listing compiles the rule, so an expression rule takes over its texts.
    if (show_step([&] { return count_occurrences(anchor(), scratch); }) >= 2) return;
    m_repeat.set_type_checked(id.m_id);
    // The offset is brought in line with the slot after the type is set, because the new type
    // decides which offset applies.
    m_repeat.sync_offset_with_slot(m_slot, false);
    show_step([this] { return update_display(); });
}

void HVDateRepeatFormQt::create_sequence() {
    // Ten is the count for a rule without an end date, and also when the listing fails. With an
    // end date the number of listed occurrences is sent instead, which can be 0.
    int count = 10;
    if (m_repeat.end().is_valid()) {
        // Occurrences kept from an earlier listing are dropped first, so that the count reflects
        // the rule as it is now.
        m_repeat.clear_slots();
        std::vector<HVDateSlot> occurrences;
        if (show_step([&] { return count_occurrences(anchor(), occurrences); }) < 2)
            count = static_cast<int>(occurrences.size());
    }
    emit create_sequence_sig(count);
}

// ---------------------------------------------------------------- first and last date

void HVDateRepeatFormQt::begin_browse_pressed() {
    // The picker opens on the rule's first date, or on today at midnight when there is none. The
    // chosen date comes back later as text, through begin_browsed.
    const HVDate initial = m_repeat.begin().is_valid() ? m_repeat.begin() : HVDate::now().start_of_day();
    show_step([&] {
        return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::begin_browsed, true, initial,
                                                  HVWindowQt::dialog_parent(this));
    });
}

// The rule and the drawn text are left alone, so edited() sees the new text as a change and apply
// stores it.
void HVDateRepeatFormQt::begin_browsed(string text) { startRepField->setText(QString::fromStdString(text)); }

void HVDateRepeatFormQt::end_browse_pressed() {
    // The fallbacks go from the rule's end to the last moment of its first day, and then to the
    // end of today. A rule that begins on 3 May at 08:00 thus offers the end of 3 May.
    HVDate initial = m_repeat.end();
    if (!initial.is_valid())
        initial = m_repeat.begin().is_valid() ? m_repeat.begin().end_of_day() : HVDate::now().end_of_day();
    show_step([&] {
        return HVDateTimeSelectQt::pick_date_text(this, &HVDateRepeatFormQt::end_browsed, true, initial,
                                                  HVWindowQt::dialog_parent(this));
    });
}

void HVDateRepeatFormQt::end_browsed(string text) {
    endRepField->setText(QString::fromStdString(text));
    show_step([this] { return update_display(); });
}

// ---------------------------------------------------------------- navigation

bool HVDateRepeatFormQt::open_page(int (HVDateRepeatFormQt::*show)(), QWidget* page) {
    // The bar is hidden before the page is filled and comes back if filling fails. A null page
    // means that the show method switches the stack itself.
    emit show_hide_toolbar_sig(false);
    if (show_step([this, show] { return (this->*show)(); }) >= 2) {
        // The summary stays: so does the bar.
        emit show_hide_toolbar_sig(true);
        return false;
    }
    if (page) stackedWidget->setCurrentWidget(page);
    return true;
}

// The summary is redrawn after each page, because a page changes m_repeat and not the summary's
// edits.
void HVDateRepeatFormQt::return_to_summary() {
    stackedWidget->setCurrentWidget(summaryPage);
    emit show_hide_toolbar_sig(true);
    show_step([this] { return update_display(); });
}

// show_days_page takes a mode, so it does not fit the member pointer of open_page and is called
// directly.
void HVDateRepeatFormQt::expand_on_pressed() {
    emit show_hide_toolbar_sig(false);
    show_step([this] { return show_days_page(0); });
}

void HVDateRepeatFormQt::expand_at_pressed() { open_page(&HVDateRepeatFormQt::show_at_page, nullptr); }
void HVDateRepeatFormQt::expand_offset_pressed() { open_page(&HVDateRepeatFormQt::show_offset_page, nullptr); }
void HVDateRepeatFormQt::expand_for_pressed() { open_page(&HVDateRepeatFormQt::show_workdays_page, nullptr); }
// These two pass their page because their show methods only fill it; the stack moves once the
// filling has succeeded.
void HVDateRepeatFormQt::details_pressed() { open_page(&HVDateRepeatFormQt::show_details_page, listPage); }
void HVDateRepeatFormQt::exclude_browsed() { open_page(&HVDateRepeatFormQt::show_exclude_page, excludePage); }

void HVDateRepeatFormQt::done_onpage_pressed() {
    // On a failure the page stays open with the user's ticks still in place.
    if (show_step([this] { return apply_days_page(); }) >= 2) return;
    if (m_pageMode != 0) {
        // Back to the plain list, which is still a detail page: the bar stays hidden.
        if (show_step([this] { return show_days_page(0); }) >= 2) return;
        // The summary is redrawn behind the days page, so its row of days already includes the
        // codes just added.
        show_step([this] { return update_display(); });
        return;
    }
    return_to_summary();
}

void HVDateRepeatFormQt::done_atpage_pressed() {
    if (show_step([this] { return apply_at_page(); }) >= 2) return;
    return_to_summary();
}

void HVDateRepeatFormQt::done_offset_pressed() {
    if (show_step([this] { return apply_offset_page(); }) >= 2) return;
    return_to_summary();
}

void HVDateRepeatFormQt::done_list_pressed() { return_to_summary(); }

void HVDateRepeatFormQt::done_exclude_pressed() {
    // The summary is brought up before the exclusions are applied. That works because
    // show_exclude_page, which apply_exclude_page calls to refill its list, does not switch the
    // stack.
    emit show_hide_toolbar_sig(true);
    stackedWidget->setCurrentWidget(summaryPage);
    show_step([this] { return apply_exclude_page(); });
    show_step([this] { return update_display(); });
}

QPushButton* HVDateRepeatFormQt::done_button(QWidget* page) const {
    // The summary page is missing from this table on purpose of the null result: keyPressEvent
    // then leaves its keys to the base class.
    const std::pair<QWidget*, QPushButton*> pages[] = {{atPage, atDoneButton},       {onDaysPage, onDoneButton},
                                                       {workdaysPage, workDoneButton}, {excludePage, excludeDone},
                                                       {offsetPage, offsetDoneButton}, {listPage, listDoneButton}};
    for (const auto& entry : pages)
        if (entry.first == page) return entry.second;
    return nullptr;
}

// The edits take every key before the window's shortcuts, and hand Esc and
// Return up: on a further page they mean its "Done" and its add button, and
// never reach the dialog around the form.
void HVDateRepeatFormQt::keyPressEvent(QKeyEvent* event) {
    QPushButton* done = done_button(stackedWidget->currentWidget());
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The keypad flag is masked out because the Enter key of the number block carries it. With
    // Shift, Ctrl or Alt held the event goes to the base class.
    if (!done || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || (key != Qt::Key_Escape && !enter)) {
        HVWidgetQt::keyPressEvent(event);
        return;
    }
    // Accepting the event stops it from travelling to the parent widgets. On the days, work-days,
    // offset and list pages Return ends here without any effect.
    event->accept();
    if (key == Qt::Key_Escape)
        done->click();
    else if (done == atDoneButton)
        add_at_pressed();
    else if (done == excludeDone)
        done->click();
}
