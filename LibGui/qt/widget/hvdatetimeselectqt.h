#ifndef HVDATETIMESELECTQT_H
#define HVDATETIMESELECTQT_H

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
// Whoever edits dates through the picker usually embeds the compact field too.
#include "LibGui/qt/widget/hvdateselectqt.h"

#include <QCoreApplication>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTimeSelectQt;
class QCalendarWidget;
class QGroupBox;
class QPushButton;

// The dialog every date field picks a day with, optionally a time of day too:
// a month calendar, a clock-face keypad (hours, then minutes), the time field
// and "Now". The result leaves through datestr_selected and date_selected; a
// blank date is an empty text and the end of time.
class HVDateTimeSelectQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDateTimeSelectQt(const HVDate& initial, bool editTime, QWidget* parent);
    ~HVDateTimeSelectQt() override;

    // The receiver's slot gets the picked date directly.
    template <class Receiver, class Slot>
    static int pick_date(Receiver* receiver, Slot slot, bool editTime, const HVDate& initial, QWidget* parent) {
        try {
            auto* picker = new HVDateTimeSelectQt(initial, editTime, parent);
            QObject::connect(picker, &HVDateTimeSelectQt::date_selected, receiver, slot, Qt::AutoConnection);
            if (is_error(run_dialog(picker))) return trace_error(HV_LOCATION);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }
    // The receiver's slot gets the picked date as text, queued: it runs after the close has begun.
    template <class Receiver, class Slot>
    static int pick_date_text(Receiver* receiver, Slot slot, bool editTime, const HVDate& initial,
                              QWidget* parent) {
        try {
            auto* picker = new HVDateTimeSelectQt(initial, editTime, parent);
            QObject::connect(picker, &HVDateTimeSelectQt::datestr_selected, receiver, slot, Qt::QueuedConnection);
            if (is_error(run_dialog(picker))) return trace_error(HV_LOCATION);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }
    // The same for a plain function taking a std::string.
    template <class Function>
    static int pick_date_text(Function function, bool editTime, const HVDate& initial, QWidget* parent) {
        try {
            auto* picker = new HVDateTimeSelectQt(initial, editTime, parent);
            // The application object outlives the dialog, so the queued text still arrives after it closed.
            QObject::connect(picker, &HVDateTimeSelectQt::datestr_selected, QCoreApplication::instance(), function,
                             Qt::QueuedConnection);
            if (is_error(run_dialog(picker))) return trace_error(HV_LOCATION);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    void set_up_controls(bool again);
    int refresh_keypad();

    const HVDate& date() const { return m_date; }
    bool edit_time() const { return m_editTime; }
    bool minute_mode() const { return m_minuteMode; }

    HVDateTimeSelectQt(const HVDateTimeSelectQt&) = delete;
    HVDateTimeSelectQt& operator=(const HVDateTimeSelectQt&) = delete;

signals:
    void datestr_selected(string text);
    void date_selected(HVDate date);

public slots:
    void ok_pressed();
    void cancel_pressed();
    void go_today();
    void now_pressed();
    void blank_date();
    void do_update();
    void ampm_pressed();
    void back_pressed();
    void number_pressed();

private:
    void form();
    QPushButton* add_keypad_button(const char* name, int row, int column);
    void set_keypad_time(const HVDate& time);
    int keypad_index(QObject* button) const;

    HVDate m_date;
    // The calendar shows m_date: a redraw keeps the day the user chose on it.
    bool m_dateShown;
    bool m_editTime;
    bool m_minuteMode;
    HVButtonBoxQt* m_mButtonBox;
    QCalendarWidget* m_calendarWidget;
    QGroupBox* m_timeGroup;
    QPushButton* m_numberButtons[12];
    QPushButton* m_amButton;
    QPushButton* m_pmButton;
    QPushButton* m_backButton;
    HVTimeSelectQt* m_timeEdit;
    QPushButton* m_nowButton;
    HVButtonBoxQt* m_buttonBox;
};

#endif
