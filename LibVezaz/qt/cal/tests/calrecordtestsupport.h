#ifndef CALRECORDTESTSUPPORT_H
#define CALRECORDTESTSUPPORT_H

// The record and measurement pages, the values form and the record history on
// the calorie world: records made to order, the windows opened through their
// openers and driven by the answers given, the closing result caught.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <string>
#include <vector>

namespace calrecord {

using hvguitest::ModalAnswerer;
typedef ModalAnswerer::Answer Answer;

// Types into a line edit as a user does: focus, select all, keys (an empty
// text deletes what was there).
inline void type_into(QLineEdit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    edit->selectAll();
    if (text.empty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, QString::fromStdString(text));
}

// The button of a window's bottom bar with this text or tool tip.
inline QPushButton* button(QWidget* window, const QString& textOrTip) {
    for (QPushButton* each : window->findChildren<QPushButton*>())
        if (each->text() == textOrTip || each->toolTip().split('\n').first() == textOrTip) return each;
    ADD_FAILURE() << "no button " << textOrTip.toStdString();
    return nullptr;
}

inline void press(QWidget* window, const QString& textOrTip) {
    if (QPushButton* found = button(window, textOrTip)) QTest::mouseClick(found, Qt::LeftButton);
}

// An answer that notes the message box's title and text and presses its first button.
inline Answer note_message(QString* title, QString* text = nullptr) {
    return [=](QWidget* box) {
        if (title) *title = box->windowTitle();
        if (text && box->findChild<QLabel*>("messageField"))
            *text = box->findChild<QLabel*>("messageField")->text();
        QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
    };
}

// A page's line edit by its object name.
inline HVLineEditQt* field(QWidget* page, const char* name) { return page->findChild<HVLineEditQt*>(name); }

// A field typed so that Ok must refuse it, and the message that says why.
struct Refusal {
    const char* field;
    const char* typed;
    const char* title;
    const char* text;
};

// Types the refused text, presses Ok, checks that the editor stays open, then cancels it.
inline void refuse_then_cancel(HVDEntryEditQt* editor, QWidget* page, const Refusal& refusal) {
    type_into(field(page, refusal.field), refusal.typed);
    press(editor, "Ok");
    EXPECT_FALSE(editor->is_closing());
    press(editor, "Cancel");
}

// The row of a values form by its id, and its line edit.
inline HVLineEditQt* row_edit(HVFormQt* form, int id) {
    HVFormItemQt* item = form->find_item_by_id(id);
    return item ? item->line_edit() : nullptr;
}

// The technical texts of the errors shown while it lives, in place of the error dialog.
class ShownErrors {
public:
    ShownErrors() : m_former(set_error_presenter(&ShownErrors::record)) { texts().clear(); }
    ~ShownErrors() { set_error_presenter(m_former); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> shown;
        return shown;
    }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

private:
    static void record(const HVErrDetails& detail, int) { texts().push_back(detail.message(0)); }
    HVErrorPresenter m_former;
};

// Holds the user's number format as a "," decimal locale while it lives.
class CommaDecimals {
public:
    CommaDecimals()
        : m_point(HVLocale::instance()->decimal_point()), m_group(HVLocale::instance()->group_separator()) {
        HVLocale::instance()->set_decimal_point(",");
        HVLocale::instance()->set_group_separator(".");
    }
    ~CommaDecimals() {
        HVLocale::instance()->set_decimal_point(m_point);
        HVLocale::instance()->set_group_separator(m_group);
    }
    CommaDecimals(const CommaDecimals&) = delete;
    CommaDecimals& operator=(const CommaDecimals&) = delete;

private:
    std::string m_point;
    std::string m_group;
};

// The calorie world with no records of its own; each test makes those it needs.
class RecordTest : public ::testing::Test {
protected:
    RecordTest() : m_settings("calrecord"), world(0) {
        caller.resize(900, 700);
        closed.setRange(-1000, 1000000);
        caller.show();
    }

    HVCalMgr& manager() { return world.manager(); }
    int target(int valueId) { return world.target_id(valueId); }
    int meal(size_t index) { return world.meal_ids().at(index); }
    // The meal of that name, -1 when none.
    int meal_named(const std::string& name) {
        for (int i = 0; i < manager().meal_count(); ++i)
            if (manager().meal_at(i) != nullptr && manager().meal_at(i)->name() == name) return manager().meal_at(i)->id();
        return -1;
    }

    // A record of serves of the input at the time; with oneOff the record
    // holds its own copy of the input instead.
    HVDRecord* add_record(const HVDate& time, int mealId, const std::string& input, double serves,
                          bool oneOff = false, bool planned = false) {
        auto* record = new HVDRecord(time, mealId, world.id_of(input), 1, nullptr, planned);
        EXPECT_EQ(world.vezaz().add_object(record, &world.vezaz(), "x", "x", -1, std::string(), -1), HVErrC_ok);
        record->set_quantity(serves);
        if (oneOff) record->set_one_off_input(*world.input(input));
        manager().maintenance()->records_changed();
        return record;
    }
    // A time of 2026, month and day counted from 1.
    static HVDate at(int month, int day, int hour, int minute = 0) {
        return HVDate::from_fields(2026, month - 1, day - 1, hour, minute, 0, 0, 0);
    }

    // Runs the opener; the first answer gets the window it opens, the others
    // the dialogs opened above it. result holds what the callback received,
    // -99 when it received nothing.
    int run(const std::function<int(const HVSlotQt&)>& open, const std::vector<Answer>& answers) {
        inputedit::PromptAnswerer answerer(answers);
        closed.setValue(-99);
        int status = HVErrC_ok;
        answerer.run([&] { status = open(HVSlotQt(&closed, "1setValue( int )")); });
        titles = answerer.titles;
        hvtypeedittest::flush_deletes();
        hvguitest::deliver_answers();
        result = closed.value();
        return status;
    }

    hvguitest::WindowSettings m_settings;
    calworld::CalWorld world;
    QWidget caller;
    QSpinBox closed{&caller};
    std::vector<QString> titles;
    int result = -99;
};

}  // namespace calrecord

#endif
