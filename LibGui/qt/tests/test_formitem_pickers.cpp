// The date picker and location dialog of form items, and the field they fill.
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvlocationqt.h"
#include "LibGui/qt/tests/formitemtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>

using hvguitest::FormItemTest;
using hvguitest::ModalAnswerer;

namespace {

// Presses the item's browse button; the answer gets the picker that opened.
void browse(HVFormItemQt& item, ModalAnswerer::Answer answer) {
    ModalAnswerer answerer;
    // The answer is registered before run, because the click that opens the picker happens inside
    // run.
    answerer.then(std::move(answer));
    // The expected result of 1 makes a click that opens no picker fail here, where the checks
    // inside the answer would otherwise just not run.
    EXPECT_EQ(answerer.run([&] { item.browse_button()->click(); }), 1);
}

}  // namespace

TEST_F(FormItemTest, TheDatePickerStartsOnTheFieldsDateAndItsTextFillsTheField) {
    // A start six hours ahead lets a picker that opened at the current time be told from one that
    // read the field, as far as the format shows the hour. Both sides are compared as formatted
    // text, so parts the format leaves out don't matter.
    const HVDate start = HVDate::parse_expression("Now +6Hours");
    const std::string shown = start.format(HVLocale::instance()->date_format());
    HVFormItemQt item;
    item.set_date("When", shown);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    std::string picked;
    browse(item, [&](QWidget* modal) {
        auto* picker = qobject_cast<HVDateTimeSelectQt*>(modal);
        // A failing ASSERT leaves only this lambda, not the test; the code after browse still
        // runs.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->parentWidget(), &m_host);
        EXPECT_TRUE(picker->edit_time());
        EXPECT_EQ(picker->date().format(HVLocale::instance()->date_format()), shown);
        // The connection has to exist before ok_pressed, or the text could be missed. The lambda
        // writes to a local of the test that outlives the picker's call.
        QObject::connect(picker, &HVDateTimeSelectQt::datestr_selected, [&](string text) { picked = text; });
        picker->ok_pressed();
    });
    // The text comes queued, after the picker's dialog has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_values->count() > 0; }, hvtest::kEventWaitMs));
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(item.line_edit()->get_text(), picked);
    EXPECT_EQ(item.value(), picked);
    EXPECT_EQ(m_values->back().at(1).toString().toStdString(), picked);
}

TEST_F(FormItemTest, AnUnreadableDateStartsThePickerAtTheCurrentTime) {
    HVFormItemQt item;
    item.set_date("When", "no date at all");
    ASSERT_EQ(build(item), HVErrC_ok);
    browse(item, [](QWidget* modal) {
        auto* picker = qobject_cast<HVDateTimeSelectQt*>(modal);
        ASSERT_NE(picker, nullptr);
        const long long now = HVDate::now().to_unix_seconds();
        // The bound is two minutes either way: a picker 119 seconds off passes, one 121 seconds
        // off fails. The current time is read after the picker opened.
        EXPECT_LE(std::llabs(picker->date().to_unix_seconds() - now), 120) << picker->date();
        picker->cancel_pressed();
    });
    // Text from a picker arrives queued, so pending events are run first; only then does an
    // unchanged field show that cancelling sent nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(item.line_edit()->text(), QString("no date at all"));
}

TEST_F(FormItemTest, TheLocationDialogAnswerFillsTheField) {
    HVGeoPoint point;
    point.set_latitude(10.5);
    point.set_longitude(20.25);
    HVFormItemQt item("Place", point);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    QString reported;
    browse(item, [&](QWidget* modal) {
        auto* dialog = qobject_cast<HVLocationQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &m_host);
        QObject::connect(dialog, &HVLocationQt::location_selected, [&](const QString& text) { reported = text; });
        // Cancelling this dialog is still expected to report a text, the one for the starting
        // point, as the checks after browse require.
        dialog->cancel_pressed();
    });
    QCoreApplication::processEvents();
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(item.line_edit()->text(), reported);
    // The reported text is parsed back into a point, so the comparison is about the place and not
    // about how the dialog writes it.
    EXPECT_EQ(HVGeoPoint(reported.toStdString()).to_text(), point.to_text());
    // The starting point comes back unchanged: the text, and so the value, stays.
    EXPECT_EQ(m_values->count(), 0);
    EXPECT_EQ(item.value(), point.to_text());
}
