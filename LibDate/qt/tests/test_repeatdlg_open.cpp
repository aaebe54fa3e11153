// The "Repeat Information" dialog: opened on the caller's rule, written back
// by Ok only, left by Cancel, Esc or its close box untouched.
#include "LibDate/qt/hvdaterepeatqt.h"
#include "LibDate/qt/tests/repeatformtestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/tests/pagetestsupport.h"

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <sstream>

using hvguitest::ModalAnswerer;
using namespace hvrepeattest;

namespace {

// Fixture for the dialog run modally over a plain window. Members are built in declaration order,
// so config exists before rule, whose initialiser uses it. They are destroyed in reverse, so
// caller and whatever it still parents go before the rule that open was given a pointer to.
class RepeatDialog : public hvguitest::PickerTest {
protected:
    RepeatDialog() : rule(make_rule(3, config)) {
        rule.set_days({1, 3});
        rule.set_times({HVDuration::from_seconds(9 * 3600)});
        // Counting the end from today's midnight keeps it ahead of the clock on whatever day the
        // tests run.
        rule.set_end(HVDate::now().start_of_day() + HVDuration::from_parts(60, 0, 0), true);
        caller.resize(300, 300);
        caller.show();
    }

    static HVDateRepeatFormQt* form_of(QWidget* dialog) {
        return dialog->findChild<HVDateRepeatFormQt*>("repeatForm");
    }
    static HVButtonBoxQt* box(QWidget* dialog, const char* name) { return dialog->findChild<HVButtonBoxQt*>(name); }
    // Finds a button by its visible label, in the lower box only. A missing label is recorded as a
    // failure here and gives null, so the log names the label that was not found.
    static QPushButton* box_button(QWidget* dialog, const QString& label) {
        for (QPushButton* b : box(dialog, "buttonBox")->findChildren<QPushButton*>())
            if (b->text() == label) return b;
        ADD_FAILURE() << "no button " << label.toStdString();
        return nullptr;
    }
    // Selecting the old text first makes the typed count replace it instead of being added to it.
    // Real key clicks send the edit through the field's own handling, as a user's typing would.
    static void type_every(QWidget* dialog, const char* count) {
        auto* every = form_of(dialog)->findChild<HVLineEditQt*>("everyField");
        every->setFocus();
        every->selectAll();
        QTest::keyClicks(every, count);
    }
    static void expand(QWidget* dialog, const char* field) {
        auto* edit = form_of(dialog)->findChild<HVLineEditQt*>(field);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(edit->inline_widget()), Qt::LeftButton);
    }
    static std::string page(QWidget* dialog) {
        return form_of(dialog)->findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName().toStdString();
    }
    // Opens the dialog modally, answering it with the steps.
    int open_answered(const std::function<void(QWidget*)>& steps, bool showSequence = false) {
        // The steps run while open is still inside its modal loop, so they must end by closing the
        // dialog or open does not return.
        ModalAnswerer answerer;
        answerer.then([steps](QWidget* dialog) { steps(dialog); });
        int status = -1;
        answerer.run([&] {
            status = HVDateRepeatQt::open(&rule, nullptr, HVDate::now(), showSequence, &caller);
        });
        // A deleteLater is carried out by an event loop, and none runs between here and the
        // caller's checks. Sending the deferred deletes by hand makes sure a dialog released that
        // way is gone on return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return status;
    }

    TestConfig config{1};
    HVDateRepeat rule;
    QWidget caller;
};

}  // namespace

TEST_F(RepeatDialog, ItHoldsTheFormBetweenTwoBarsAndOnlyTheLowerShows) {
    // A copy, because open works through a pointer to rule itself and could change it in place.
    const HVDateRepeat before = rule;
    EXPECT_EQ(open_answered([](QWidget* dialog) {
                  EXPECT_EQ(dialog->windowTitle(), "Repeat Information");
                  EXPECT_EQ(dialog->objectName(), "HVDateRepeatQt");
                  EXPECT_EQ(dialog->styleSheet(), "QDialog\n{\nbackground: white\n}");
                  EXPECT_FALSE(box(dialog, "mButtonBox")->isVisible());
                  EXPECT_TRUE(box(dialog, "buttonBox")->isVisible());
                  EXPECT_NE(box_button(dialog, "Ok"), nullptr);
                  EXPECT_FALSE(form_of(dialog)->findChild<QWidget*>("sequenceButton")->isVisible());
                  EXPECT_EQ(form_of(dialog)->findChild<HVLineEditQt*>("onField")->get_text(),
                            form_of(dialog)->repeat().days_text());
                  std::ostringstream out;
                  static_cast<HVDateRepeatQt*>(dialog)->dump(out, 0);
                  // Searching backwards from position 0 can match only at the start, so this is a
                  // "begins with" test.
                  EXPECT_EQ(out.str().rfind("HVDateRepeatQt", 0), 0u) << out.str();
                  QTest::mouseClick(box_button(dialog, "Cancel"), Qt::LeftButton);
              }),
              HVErrC_ok);
    expect_same_rule(rule, before, "cancelled");
}

TEST_F(RepeatDialog, CancelEscAndTheCloseBoxLeaveTheRuleAsItWas) {
    // Each way out gets the same edit first. The rule is not reset between rounds, so a way that
    // wrote back would also spoil the rounds after it.
    const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
        {"Cancel", [](QWidget* d) { QTest::mouseClick(box_button(d, "Cancel"), Qt::LeftButton); }},
        {"Esc", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { d->close(); }}};
    const HVDateRepeat before = rule;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        QPointer<QWidget> opened;
        open_answered([&](QWidget* dialog) {
            opened = dialog;
            type_every(dialog, "7");
            // Proves that the typed 7 reached the form's working copy. Without this, an edit that
            // was never taken up would leave the rule unchanged too and the test would pass for
            // nothing.
            EXPECT_EQ(form_of(dialog)->repeat().interval(), 7);
            way.second(dialog);
        });
        // Closed may mean hidden or already destroyed; the QPointer turns null in the second case,
        // so both pass.
        EXPECT_FALSE(opened && opened->isVisible()) << "closed";
        expect_same_rule(rule, before, way.first);
    }
}

TEST_F(RepeatDialog, OkReplacesTheRuleWithTheEditedCopy) {
    HVDateRepeat expected = rule;
    // Ok without an edit comes first, to show that loading the rule into the form and storing it
    // again loses nothing. Only then is a single change made and compared.
    open_answered([](QWidget* dialog) { QTest::mouseClick(box_button(dialog, "Ok"), Qt::LeftButton); });
    expect_same_rule(rule, expected, "no edits: fixed bits too");
    open_answered([](QWidget* dialog) {
        type_every(dialog, "2");
        QTest::mouseClick(box_button(dialog, "Ok"), Qt::LeftButton);
    });
    expected.set_interval(2);
    expect_same_rule(rule, expected, "one edit");
}

TEST_F(RepeatDialog, WhileADetailPageIsOpenItsKeysStayOnThePage) {
    open_answered([this](QWidget* dialog) {
        expand(dialog, "atField");
        EXPECT_EQ(page(dialog), "atPage");
        EXPECT_FALSE(box(dialog, "buttonBox")->isVisible()) << "no Ok over a detail page";
        auto* time = form_of(dialog)->findChild<HVTimeSelectQt*>("atTimeField");
        time->set_time(today_at(13, 15));
        // Return and Esc would normally reach the dialog and close it. The visibility checks after
        // each key show that the open page used them up.
        QTest::keyClick(time->hours_field(), Qt::Key_Return);
        EXPECT_EQ(form_of(dialog)->repeat().times().size(), 2u) << "Return adds the time";
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(time->minutes_field(), Qt::Key_Escape);
        EXPECT_EQ(page(dialog), "summaryPage") << "Esc is the page's Done";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(box(dialog, "buttonBox")->isVisible());
        EXPECT_FALSE(box(dialog, "mButtonBox")->isVisible());
        QTest::mouseClick(box_button(dialog, "Ok"), Qt::LeftButton);
    });
    // The time added on the page reaches the caller's rule through Ok: 9:00 is 32400 seconds and
    // 13:15 is 13 * 3600 + 900 = 47700.
    EXPECT_EQ(rule.times(),
              (std::vector<HVDuration>{HVDuration::from_seconds(9 * 3600), HVDuration::from_seconds(13 * 3600 + 900)}));
}

TEST_F(RepeatDialog, ANullRuleIsRefused) {
    // No answerer is set up, since the refusal has to come before any modal loop starts.
    EXPECT_TRUE(is_error(HVDateRepeatQt::open(nullptr, nullptr, HVDate::now(), false, &caller)));
    HVError::instance()->pop_detail();
}

TEST_F(RepeatDialog, ACallerDeletedFirstGetsNothingWritten) {
    const HVDateRepeat before = rule;
    // A separate child of caller is the dialog's parent, so the test can delete it without
    // touching the fixture's own window.
    auto* owner = new QWidget(&caller);
    ModalAnswerer answerer;
    QPointer<QWidget> opened;
    answerer.then([&](QWidget* dialog) {
        opened = dialog;
        type_every(dialog, "8");
        // Deletes the parent from inside the dialog's modal loop. open must notice that its dialog
        // has gone and return without using it or copying the typed 8 back.
        delete owner;
    });
    answerer.run([&] { EXPECT_EQ(HVDateRepeatQt::open(&rule, nullptr, HVDate::now(), false, owner), HVErrC_ok); });
    EXPECT_TRUE(opened.isNull()) << "gone with its caller";
    expect_same_rule(rule, before, "caller gone");
}

// Embedded in a window with a widget manager, the dialog outlives the call.
class EmbeddedRepeatDialog : public hvguitest::DialogAppTest {
protected:
    EmbeddedRepeatDialog() : window(900, 2), rule(make_rule(2, config)) { rule.set_interval(4); }
    HVDateRepeatQt* opened() const { return window.window.findChild<HVDateRepeatQt*>("HVDateRepeatQt"); }

    hvguitest::ManagedWindow window;
    TestConfig config{1};
    HVDateRepeat rule;
};

TEST_F(EmbeddedRepeatDialog, OpenReturnsAtOnceAndOkWritesTheRule) {
    ASSERT_EQ(HVDateRepeatQt::open(&rule, nullptr, HVDate::now(), false, &window.window), HVErrC_ok);
    // The manager needs its events handled before the dialog can be looked up; the lookup goes by
    // object name among the window's descendants.
    ASSERT_TRUE(hvguitest::settle(window.mgr));
    QPointer<HVDateRepeatQt> dialog = opened();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(rule.interval(), 4) << "nothing written before Ok";
    // Changes the form's working copy directly, leaving the rule at 4 until ok_pressed copies it
    // over.
    dialog->form()->repeat().set_interval(6);
    dialog->ok_pressed();
    EXPECT_EQ(rule.interval(), 6);
    hvguitest::settle(window.mgr);
}

TEST_F(EmbeddedRepeatDialog, OkAfterTheCallerHasGoneWritesNothing) {
    auto* owner = new QWidget(&window.window);
    // As the manager holds an embedded dialog: no longer the caller's child.
    auto* dialog = new HVDateRepeatQt(&rule, nullptr, HVDate::now(), false, owner);
    dialog->setParent(window.mgr);
    // The dialog is constructed here without open, so the form is loaded by hand before its copy
    // is edited.
    dialog->form()->set_repeat(rule, nullptr, HVDateSlot::from_date(HVDate::now()), false);
    dialog->form()->repeat().set_interval(9);
    delete owner;
    // ok_pressed may schedule the dialog's deletion. The QPointer is null if the deferred delete
    // below destroys it, and deleting null does nothing, so the dialog is freed exactly once
    // either way.
    QPointer<HVDateRepeatQt> alive = dialog;
    dialog->ok_pressed();
    EXPECT_EQ(rule.interval(), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete alive.data();
}
