// The number prompt and the location dialog, opened as their callers open
// them and answered with the keyboard and the Ok and Cancel buttons.
#include "LibCore/maths/hvgeopoint.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvlocationqt.h"
#include "LibGui/qt/dialog/hvnumbereditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Collects what the dialogs report. The two callbacks are reached differently: number() through a
// member pointer, location() by its signature as text, which needs Q_OBJECT and the moc include at
// the end.
class EditorReceiver : public QObject {
    Q_OBJECT
public:
    // A list and not a single value, so that a second report or none at all fails the comparison.
    std::vector<std::pair<double, bool>> numbers;
    std::vector<QString> locations;
    void number(double value, bool ok) { numbers.emplace_back(value, ok); }
public slots:
    void location(const QString& text) { locations.push_back(text); }
};

typedef hvguitest::DialogTest Editors;

// Clicks the first visible button whose text equals the label. If there is none, it records a
// failure and closes the dialog, because the modal run would otherwise wait for an answer.
void press(QWidget* dialog, const char* label) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == label) return QTest::mouseClick(button, Qt::LeftButton);
    ADD_FAILURE() << "no visible button " << label;
    dialog->close();
}

HVLineEditQt* field(QWidget* dialog, const char* name) { return dialog->findChild<HVLineEditQt*>(name); }

// Clears before typing, so the text replaces the old content. An empty text therefore leaves an
// empty field.
void retype(HVLineEditQt* f, const char* text) {
    f->setFocus();
    f->clear();
    QTest::keyClicks(f, text);
}

// Asks for a number starting at value; the answer types (unless null) and presses the button.
std::vector<std::pair<double, bool>> ask(double value, const char* typed, const char* button,
                                         QString* shown = nullptr) {
    EditorReceiver receiver;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* dialog) {
        // Read before the typing, so it holds what the dialog itself put into the field.
        if (shown) *shown = field(dialog, "numberField")->text();
        EXPECT_EQ(dialog->windowTitle(), "Calories");
        EXPECT_EQ(dialog->findChild<QLabel*>("numberLabel")->text(), "How many?");
        if (typed) retype(field(dialog, "numberField"), typed);
        // Comes last in the answer, because the click closes the dialog.
        press(dialog, button);
    });
    answerer.run([&] {
        // Expects HVErrC_ok for Cancel as well. The bool given to the receiver is what tells the
        // two buttons apart.
        EXPECT_EQ(HVNumberEditQt::ask_number(&receiver, &EditorReceiver::number, "Calories", "How many?", value,
                                             nullptr),
                  HVErrC_ok);
    });
    return receiver.numbers;
}

typedef std::vector<std::pair<double, bool>> Numbers;

// Opens the location dialog on the point; the answer sees the fields, may retype them and presses the button.
// With redraw the dialog draws itself again after the typing, as it does a moment after it opens and when
// it is refreshed, and the fields keep what was typed.
std::vector<QString> locate(const HVGeoPoint& point, std::vector<const char*> typed, const char* button,
                            QString* shown = nullptr, bool redraw = false) {
    EditorReceiver receiver;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* dialog) {
        const char* const names[3] = {"latField", "lonField", "altField"};
        if (shown) {
            // A space follows each field, the last one too, which is why the expected texts end in
            // a space.
            for (const char* name : names) *shown += field(dialog, name)->text() + " ";
        }
        // A shorter list leaves the remaining fields as the dialog filled them: {"1", "2"} changes
        // latitude and longitude but not the altitude.
        for (size_t i = 0; i < typed.size() && i < 3; ++i) retype(field(dialog, names[i]), typed[i]);
        if (redraw) {
            // Forced, so the dialog redraws itself even if main windows are registered. A redraw
            // that filled the fields from the point again would wipe out the typing.
            EXPECT_EQ(qobject_cast<HVDialogQt*>(dialog)->update_display_all(true), HVErrC_ok);
            for (size_t i = 0; i < typed.size() && i < 3; ++i)
                EXPECT_EQ(field(dialog, names[i])->text(), QString(typed[i])) << names[i];
        }
        press(dialog, button);
    });
    answerer.run([&] {
        // The leading 1 is what Qt's SLOT() macro puts before a signature. The text is matched at
        // run time, so renaming the slot wouldn't be noticed by the compiler.
        EXPECT_EQ(HVLocationQt::open(HVSlotQt(&receiver, "1location( const QString& )"), point, nullptr), HVErrC_ok);
    });
    return receiver.locations;
}

// Sets all three values, so point_at(0, 0, 0) is a real position with a text, unlike a blank
// HVGeoPoint().
HVGeoPoint point_at(double latitude, double longitude, double altitude) {
    HVGeoPoint p;
    p.set_latitude(latitude);
    p.set_longitude(longitude);
    p.set_altitude(altitude);
    return p;
}

}  // namespace

TEST_F(Editors, TheNumberPromptShowsTheValueWithSixDecimals) {
    QString shown;
    EXPECT_EQ(ask(2.5, nullptr, "Ok", &shown), (Numbers{{2.5, true}}));
    EXPECT_EQ(shown, "2.500000");
}

TEST_F(Editors, TheLargestDoubleGivesAnEmptyFieldAndOkOnItGivesZero) {
    // Starts as "unset" because an untouched QString would equal "" and hide the case where the
    // field was never read.
    QString shown = "unset";
    EXPECT_EQ(ask(DBL_MAX, nullptr, "Ok", &shown), (Numbers{{0, true}}));
    EXPECT_EQ(shown, "");
}

TEST_F(Editors, TheNumberIsReadWithTheCRule) {
    struct Case {
        const char* typed;
        double value;
    };
    // Reading stops at the first character that doesn't fit, so "12,5" gives 12, and text without
    // a leading number gives 0, still with true. The start value 1 is none of the expected
    // results, so a value left unchanged would show.
    for (const Case& c : {Case{"12.75", 12.75}, Case{"12,5", 12}, Case{"-3", -3}, Case{"abc", 0}, Case{"", 0}}) {
        EXPECT_EQ(ask(1, c.typed, "Ok"), (Numbers{{c.value, true}})) << c.typed;
    }
}

TEST_F(Editors, CancelReportsZeroAndFalse) {
    // Neither the start value 7 nor the typed 42 comes through.
    EXPECT_EQ(ask(7, "42", "Cancel"), (Numbers{{0, false}}));
}

TEST_F(Editors, ABlankPointShowsZerosAndOkMakesItZeroZero) {
    QString shown;
    const std::vector<QString> got = locate(HVGeoPoint(), {}, "Ok", &shown);
    EXPECT_EQ(shown, "0.000000 0.000000 0.000000 ");
    const std::string expected = point_at(0, 0, 0).to_text();
    // Makes sure the comparison below isn't between two empty texts.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(got, std::vector<QString>{QString::fromStdString(expected)});
    // Reads the reported text back: the blank point has become a real one at 0, 0.
    const HVGeoPoint back(got[0].toStdString());
    EXPECT_FALSE(back.is_blank());
    EXPECT_EQ(back.latitude(), 0);
    EXPECT_EQ(back.longitude(), 0);
}

TEST_F(Editors, OkTakesTheTypedValuesWithoutRangeChecks) {
    // Runs both with and without a redraw after the typing, since the result must not depend on
    // it.
    for (const bool redraw : {false, true}) {
        const std::vector<QString> got =
            locate(point_at(10, 20, 0), {"200", "-45.5", "-5000"}, "Ok", nullptr, redraw);
        EXPECT_EQ(got, std::vector<QString>{QString::fromStdString(point_at(200, -45.5, -5000).to_text())})
            << redraw;
        // Text that isn't a number and an empty field are both read as 0, so "north", "20" and ""
        // give 0, 20 and 0.
        const std::vector<QString> unreadable = locate(point_at(10, 20, 0), {"north", "20", ""}, "Ok", nullptr, redraw);
        EXPECT_EQ(unreadable, std::vector<QString>{QString::fromStdString(point_at(0, 20, 0).to_text())}) << redraw;
    }
}

TEST_F(Editors, CancelReportsThePointTheDialogOpenedWith) {
    const HVGeoPoint start = point_at(51.5, -0.25, 35);
    QString shown;
    EXPECT_EQ(locate(start, {"1", "2", "3"}, "Cancel", &shown),
              std::vector<QString>{QString::fromStdString(start.to_text())});
    EXPECT_EQ(shown, "51.500000 -0.250000 35.000000 ");
    // A blank start is reported as one empty text: the receiver is still called once, and the
    // typed 1 and 2 are dropped.
    EXPECT_EQ(locate(HVGeoPoint(), {"1", "2"}, "Cancel"), std::vector<QString>{QString()});
}

TEST_F(Editors, ALocationCallbackWithoutReceiverStillRunsTheDialog) {
    ModalAnswerer answerer;
    answerer.then([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLabel*>("latLabel")->text(), "Latitude");
        EXPECT_EQ(dialog->findChild<QLabel*>("lonLabel")->text(), "Longitude");
        EXPECT_EQ(dialog->findChild<QLabel*>("altLabel")->text(), "Altitude");
        press(dialog, "Ok");
    });
    // The 1 shows that the dialog was opened and answered although there is nobody to report to.
    EXPECT_EQ(answerer.run([] { EXPECT_EQ(HVLocationQt::open(HVSlotQt(), HVGeoPoint(), nullptr), HVErrC_ok); }), 1);
}

TEST_F(Editors, TheDumpsNameTheirClassesAndPoints) {
    HVLocationQt location(nullptr);
    std::ostringstream dump;
    location.dump(dump, 0);
    // rfind with position 0 can match only at the start, so this checks that the dump begins with
    // the class name.
    EXPECT_EQ(dump.str().rfind("HVLocationQt\n", 0), 0u);
    EXPECT_NE(dump.str().find("location"), std::string::npos);
    EXPECT_NE(dump.str().find("origin"), std::string::npos);
    EXPECT_NE(dump.str().find("Base Class"), std::string::npos);
    HVNumberEditQt number("T", "P", 1, nullptr);
    std::ostringstream numberDump;
    number.dump(numberDump, 0);
    EXPECT_EQ(numberDump.str().rfind("HVNumberEditQt\n", 0), 0u);
    // Nothing but the constructor and dump() has run, so the object name doesn't depend on the
    // dialog being opened.
    EXPECT_EQ(number.objectName(), "HVNumberEditQt");
    EXPECT_EQ(location.objectName(), "HVLocationQt");
}

#include "test_editors_dialogs.moc"
