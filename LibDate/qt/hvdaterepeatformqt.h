/*
 * Declares the widget that holds a copy of a repeat rule, shows it for editing and keeps the
 * result for its embedder. set_repeat loads m_repeat and draws the summary; field_changed and
 * apply carry typed text back into it. Each further page has a show method that fills it from
 * m_repeat, and most have a Done slot that stores the choices and returns to the summary. The
 * pages share stackedWidget, and show_hide_toolbar_sig tells the embedder when its bar should go
 * or return. set_repeat has to come before use, as nothing else sets the config.
 */
#ifndef HVDATEREPEATFORMQT_H
#define HVDATEREPEATFORMQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class HVComboBoxQt;
class HVDurationQt;
class HVLineEditQt;
class HVRepeatConfig;
class HVSelectListQt;
class HVTextBrowserQt;
class HVTimeSelectQt;
class HVTreeWidgetQt;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

// The page on which one repeat rule is edited: a summary of the rule row by
// row and six further pages (times, days, work days, exclusions, offset and
// the coming occurrences). It edits its own copy; the embedder reads repeat()
// back when the user confirms.
class HVDateRepeatFormQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVDateRepeatFormQt(QWidget* parent);
    ~HVDateRepeatFormQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    int set_repeat(const HVDateRepeat& repeat, HVRepeatConfig* config, const HVDateSlot& slot, bool showSequence);
    // For a changed rule in the same setting: the config and seed slot given to set_repeat remain
    // in force.
    int reload_repeat(const HVDateRepeat& repeat);
    void reset_seed(const HVDateSlot& slot);
    // The reference is to the form's own copy and can be written through. Such a change shows up
    // only after update_display, and text still waiting in the summary is missing from it until
    // apply has run.
    HVDateRepeat& repeat() { return m_repeat; }
    const HVDateSlot& seed() const { return m_slot; }
    // 0 is the plain list of the rule's days, 1 adds days of a chosen month, and 2 adds a chosen
    // weekday in numbered weeks.
    int page_mode() const { return m_pageMode; }

    // Writes the summary's edits into the rule. The argument is ignored, and the further pages are
    // not read, since they have apply methods of their own.
    int apply(bool ok) override;
    int update_display() override;
    int update_labels();

    // The further pages.
    int show_at_page();
    // Also rebuilds the page, because the row ids are positions in the list of times and change
    // with it.
    int apply_at_page();
    // Takes 0, 1 or 2, as returned by page_mode(), and stores it for apply_days_page.
    int show_days_page(int mode);
    int apply_days_page();
    int show_workdays_page();
    int show_exclude_page();
    int apply_exclude_page();
    int show_offset_page();
    int apply_offset_page();
    // Lists from the seed slot's start, where create_sequence and type_changed start from
    // anchor().
    int show_details_page();

    // The first date of an exclusion range while its last date is picked.
    static HVDate s_rangeStart;

    HVDateRepeatFormQt(const HVDateRepeatFormQt&) = delete;
    HVDateRepeatFormQt& operator=(const HVDateRepeatFormQt&) = delete;

signals:
    // Sent with false when a further page opens, and with true on the way back to the summary or
    // when the page could not be filled.
    void show_hide_toolbar_sig(bool show);
    // Carries the number of entries to create. The form itself creates none.
    void create_sequence_sig(int count);

public slots:
    void field_changed();
    // Expects the id of a row in repeatCombo, whose first part is the rule type.
    void type_changed(HVId id);
    void expand_on_pressed();
    void expand_at_pressed();
    void expand_offset_pressed();
    void expand_for_pressed();
    void add_yearday();
    void add_yearweek();
    int add_set_time();
    void time_type_selected();
    // The picker callbacks take the chosen date as text, and an empty text means that none was
    // chosen.
    void set_time_added(string text);
    void offset_time_edited();
    void offset_days_edited();
    void done_onpage_pressed();
    void done_atpage_pressed();
    void done_offset_pressed();
    void done_list_pressed();
    void done_exclude_pressed();
    void done_workdays_pressed();
    void details_pressed();
    void begin_browse_pressed();
    void begin_browsed(string text);
    void end_browse_pressed();
    void end_browsed(string text);
    void exclude_browsed();
    int exclude_day();
    void exclude_day_complete(string text);
    int exclude_range();
    void exclude_range_start(string text);
    // The second half of exclude_range, started by a timer after the first picker has delivered
    // its date.
    int exclude_range_call_end();
    void exclude_range_end(string text);
    void add_at_pressed();
    void add_selection_updated();
    void create_sequence();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widget set (hvdaterepeatformqtui.cpp).
    void setup_ui(QWidget* form);
    void setup_summary_page();
    void setup_at_page();
    void setup_days_page();
    void setup_workdays_page();
    void setup_exclude_page();
    void setup_offset_page();
    void setup_list_page();
    void setup_tab_order();
    void retranslate_ui(QWidget* form);
    void connect_widgets();
    QPushButton* add_expand_button(HVLineEditQt* edit, QObject* receiver, const char* member);

    // A slot's step: its status shown, the severity returned.
    static int show_step(const std::function<int()>& step);
    // A non-slot step: a failure gets the location, an exception is annotated and thrown on.
    static int traced(const std::function<int()>& step, const std::string& location);

    // Summary helpers.
    void set_row(QWidget* label, QWidget* control, bool shown);
    void draw_text(HVLineEditQt* edit, const std::string& text);
    bool edited(HVLineEditQt* edit) const;
    HVLineEditQt* occurrence_expression_field() const;
    HVLineEditQt* offset_expression_field() const;
    // The time from which occurrences are counted: the seed slot's start in offset mode 2, its end
    // in the others.
    HVDate anchor() const;
    // Fills out with the listed occurrences and returns a status, not the count; callers take the
    // size of out.
    int count_occurrences(const HVDate& base, std::vector<HVDateSlot>& out);
    void return_to_summary();
    QPushButton* done_button(QWidget* page) const;
    // Returns false when show failed with severity 2 or more.
    bool open_page(int (HVDateRepeatFormQt::*show)(), QWidget* page);
    // before must be a copy made ahead of set_dates. A reference to m_repeat would read the offset
    // after it was cleared.
    void keep_offset_and_work(const HVDateRepeat& before);
    std::vector<HVId> ticked_day_ids() const;

    // Summary page.
    QVBoxLayout* verticalLayout_2;
    QStackedWidget* stackedWidget;
    QWidget* summaryPage;
    QVBoxLayout* verticalLayout_6;
    QFrame* summaryFrame;
    QVBoxLayout* verticalLayout_7;
    QFrame* frame;
    QGridLayout* gridLayout;
    QLabel* repeatLabel;
    QPushButton* infoButton;
    HVComboBoxQt* repeatCombo;
    QLabel* everyLabel;
    QHBoxLayout* horizontalLayout_6;
    HVDurationQt* hmsField;
    HVLineEditQt* everyField;
    QLabel* everyUnit;
    QLabel* onLabel;
    HVLineEditQt* onField;
    QLabel* atLabel;
    HVLineEditQt* atField;
    QLabel* forLabel;
    HVLineEditQt* forField;
    QLabel* openLabel;
    HVLineEditQt* openField;
    QLabel* repStartLabel;
    // Holds the occurrence expression in offset mode 2 and the offset expression in the others;
    // repDueField holds the other one of the two.
    HVLineEditQt* repStartField;
    QLabel* repDueLabel;
    HVLineEditQt* repDueField;
    QLabel* startRepLabel;
    HVLineEditQt* startRepField;
    QLabel* endRepLabel;
    HVLineEditQt* endRepField;
    QLabel* excludeLabel;
    HVLineEditQt* excludeField;
    QHBoxLayout* horizontalLayout_15;
    QPushButton* sequenceButton;
    // Times page.
    QWidget* atPage;
    QVBoxLayout* verticalLayout_5;
    QFrame* atFrame;
    QVBoxLayout* verticalLayout_4;
    HVSelectListQt* atSelectList;
    QHBoxLayout* horizontalLayout_11;
    HVTimeSelectQt* atTimeField;
    QPushButton* atAddButton;
    QHBoxLayout* horizontalLayout_10;
    QPushButton* atDoneButton;
    // Days page.
    QWidget* onDaysPage;
    QVBoxLayout* verticalLayout_8;
    QFrame* monthFrame;
    QHBoxLayout* horizontalLayout_14;
    QLabel* onDaysLabel;
    HVComboBoxQt* monthCombo;
    QHBoxLayout* horizontalLayout_7;
    // The three lists are columns of one long list: rows 0 to 24, 25 to 49, and the rest.
    HVTreeWidgetQt* onDaysList1;
    HVTreeWidgetQt* onDaysList2;
    HVTreeWidgetQt* onDaysList3;
    QHBoxLayout* horizontalLayout_8;
    QPushButton* onAddButton;
    QPushButton* addMonthDay;
    QPushButton* addWeekDay;
    QPushButton* onDoneButton;
    // Work-days page.
    QWidget* workdaysPage;
    QVBoxLayout* verticalLayout_9;
    QRadioButton* workdayAnyRadio;
    QRadioButton* workdayNextRadio;
    QRadioButton* workdayDuringRadio;
    QRadioButton* workdayFixedRadio;
    HVTreeWidgetQt* timeTypeList;
    QHBoxLayout* horizontalLayout;
    QPushButton* workDoneButton;
    // Exclusions page.
    QWidget* excludePage;
    QVBoxLayout* verticalLayout_10;
    HVSelectListQt* excludeList;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* excludeDayButton;
    QPushButton* excludeRangeButton;
    QPushButton* excludeDone;
    // Offset page.
    QWidget* offsetPage;
    QVBoxLayout* verticalLayout_11;
    QLabel* offsetTypeLabel;
    QRadioButton* radioHours;
    QHBoxLayout* horizontalLayout_4;
    QGridLayout* gridLayout_2;
    QLabel* daysLabel;
    QLabel* hoursLabel;
    QLabel* minutesLabel;
    QLabel* secondsLabel;
    HVLineEditQt* daysField;
    HVLineEditQt* hoursField;
    HVLineEditQt* minutesField;
    HVLineEditQt* secondsField;
    QRadioButton* radioDays;
    QHBoxLayout* horizontalLayout_5;
    QHBoxLayout* horizontalLayout_3;
    HVLineEditQt* days2Field;
    QLabel* days2Label;
    HVTimeSelectQt* offsetTimeField;
    QRadioButton* radioEndLast;
    QRadioButton* radioBlank;
    QRadioButton* radioExpression;
    QHBoxLayout* horizontalLayout_13;
    HVLineEditQt* expressionField;
    QHBoxLayout* horizontalLayout_12;
    QPushButton* offsetDoneButton;
    // Occurrences page.
    QWidget* listPage;
    QVBoxLayout* verticalLayout_3;
    QFrame* listFrame;
    QVBoxLayout* verticalLayout;
    QLabel* label;
    HVTextBrowserQt* naturalField;
    QLabel* label_2;
    HVTextBrowserQt* expressionsField;
    HVTreeWidgetQt* slotList;
    QHBoxLayout* horizontalLayout_9;
    QPushButton* listDoneButton;

    HVDateRepeat m_repeat;
    // Not deleted by this class, and null until set_repeat supplies one, so each use checks it or
    // passes it on as it is.
    HVRepeatConfig* m_repeatConfig;
    // The seed: the times of the item the rule belongs to, from which occurrences and a new offset
    // are worked out.
    HVDateSlot m_slot;
    int m_pageMode;
    bool m_showSequence;
    // What the last redraw put in each summary edit, so that apply writes
    // only what the user changed.
    std::map<const HVLineEditQt*, std::string> m_drawn;
    // What hmsField held after the last redraw or apply, playing the part that m_drawn plays for
    // the text edits.
    HVDuration m_drawnInterval;
    // The rule's interval the hours, minutes and seconds were drawn from or
    // last stored: while it is still the rule's, a redraw keeps what the user
    // typed there, a time under a second (never stored) included.
    int m_hmsInterval;
};

#endif
