// The dialog around one page: its form, its title and buttons, Ok and Cancel, and embedding.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/pagetestsupport.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <functional>
#include <sstream>

using hvguitest::ModalAnswerer;

namespace {

// A page whose apply and cancel answer what the test sets, and which records them.
class ContainedPage : public HVWidgetQt {
public:
    // Records the call before answering, so refused calls are in the log too. The text keeps the
    // flag apart: "apply ok" for true, "apply" for false. With no applyStatus set the page agrees.
    int apply(bool ok) override {
        log.push_back(ok ? "apply ok" : "apply");
        return applyStatus ? applyStatus() : HVErrC_ok;
    }
    int cancel_changes() override {
        log.push_back("cancel");
        return cancelStatus ? cancelStatus() : HVErrC_ok;
    }
    int update_display() override {
        ++displays;
        return HVErrC_ok;
    }
    bool keeps_menus_enabled() override { return true; }
    std::vector<std::string> log;
    int displays = 0;
    std::function<int()> applyStatus;
    std::function<int()> cancelStatus;
};

// Searches just the box named buttonBox, because the container has a second one named mButtonBox.
// The text must match exactly, and null comes back if no button fits.
QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

class ContainerTest : public hvguitest::DialogTest {
protected:
    // Opens the page as a dialog; each answer gets the container.
    void open(ContainedPage* page, bool hideButtons, std::vector<std::function<void(HVWidgetContainerQt*)>> answers) {
        // The answers are queued before the container opens, since the opening call in run does
        // not come back until they have dealt with the dialog.
        ModalAnswerer answerer;
        for (auto& answer : answers)
            answerer.then([this, answer](QWidget* modal) {
                auto* container = qobject_cast<HVWidgetContainerQt*>(modal);
                ASSERT_NE(container, nullptr);
                // True for the first answer alone: connect_results adds an entry, so with two
                // answers the second finds one result and does not connect again.
                if (results.empty())
                    connect_results(container);
                answer(container);
            });
        EXPECT_EQ(answerer.run([&] {
            // The opening call reports ok even when the dialog ends with a cancel or with 42; the
            // dialog's own result is seen through finished_closing.
            EXPECT_EQ(HVWidgetContainerQt::open_widget("Weight goal", page, false, false, hideButtons), HVErrC_ok);
        }),
                  static_cast<int>(answers.size()));
    }
    // The -1 stands for "not closed yet" and is overwritten when the container reports its result.
    // The connection captures the fixture, so the container must not send the signal after the
    // fixture is gone.
    void connect_results(HVWidgetContainerQt* container) {
        results.push_back(-1);
        QObject::connect(container, &HVDialogQt::finished_closing, [this](int result) { results.back() = result; });
    }
    std::vector<int> results;
};

}  // namespace

TEST_F(ContainerTest, TheFormHasItsNamesSizeAndButtons) {
    HVWidgetContainerQt container(nullptr);
    EXPECT_EQ(container.objectName(), QString("HVWidgetContainerQt"));
    EXPECT_EQ(container.size(), QSize(376, 357));
    EXPECT_EQ(container.windowTitle(), QString("Dialog"));
    ASSERT_NE(container.findChild<QVBoxLayout*>("verticalLayout"), nullptr);
    EXPECT_EQ(container.findChild<QVBoxLayout*>("verticalLayout")->spacing(), 0);
    EXPECT_EQ(container.findChild<HVButtonBoxQt*>("mButtonBox"), container.top_button_box());
    EXPECT_EQ(container.findChild<QWidget*>("container"), container.container());
    // The two boxes are linked from the start, though the top one is hidden until something shows
    // it.
    EXPECT_EQ(container.button_box()->linked_box(), container.top_button_box());
    EXPECT_TRUE(container.top_button_box()->isHidden());
    EXPECT_EQ(container.button_box()->frameShape(), QFrame::StyledPanel);
    EXPECT_NE(button(&container, "Ok"), nullptr);
    EXPECT_NE(button(&container, "Cancel"), nullptr);
    // Without a page the container must still answer: it claims no menus and a redraw succeeds
    // with nothing to draw.
    EXPECT_EQ(container.page(), nullptr);
    EXPECT_FALSE(container.keeps_menus_enabled());
    EXPECT_EQ(container.update_display(), HVErrC_ok);
}

TEST_F(ContainerTest, SetPageTitlesTheDialogAndHoldsThePage) {
    HVWidgetContainerQt container(nullptr);
    auto* page = new ContainedPage;
    // The help is set before the page is handed over, and the button box is then expected to name
    // the same file as its manual.
    page->set_help("calorie_goal.html", "The goal.");
    EXPECT_EQ(container.set_page("Goal", page, false), HVErrC_ok);
    EXPECT_EQ(container.windowTitle(), QString("Goal"));
    // Being under the container's widget gives the page to Qt's parent ownership, which is why the
    // test creates it with new and does not delete it.
    EXPECT_EQ(page->parentWidget(), container.container());
    EXPECT_EQ(container.button_box()->manual(), "calorie_goal.html");
    EXPECT_FALSE(container.button_box()->isHidden());
    // The answer now comes from the page, which says true; an empty container says false.
    EXPECT_TRUE(container.keeps_menus_enabled());
    EXPECT_EQ(container.update_display(), HVErrC_ok);
    // Setting the page and asking for a redraw come to one redraw in all, so set_page must not add
    // its own.
    EXPECT_EQ(page->displays, 1);
}

TEST_F(ContainerTest, HiddenButtonsHideBothBoxes) {
    HVWidgetContainerQt container(nullptr);
    // No help is set on this page, so the manual checked below is empty.
    container.set_page("Goal", new ContainedPage, true);
    EXPECT_TRUE(container.button_box()->isHidden());
    EXPECT_TRUE(container.top_button_box()->isHidden());
    EXPECT_TRUE(container.button_box()->manual().empty());
}

TEST_F(ContainerTest, APageWithoutARedrawOfItsOwnDoesNotLoop) {
    HVWidgetContainerQt container(nullptr);
    // A plain HVWidgetQt has just the base update_display. The container passes a redraw on to its
    // page, so a base version that passed it back up would recurse without end; that the call
    // returns is the real check.
    container.set_page("Plain", new HVWidgetQt, false);
    EXPECT_EQ(container.update_display(), HVErrC_ok);
}

TEST_F(ContainerTest, OkAppliesThePageAndClosesWithSuccess) {
    auto* page = new ContainedPage;
    // A QPointer turns null when its object is deleted, so the page's end can be checked without
    // touching a dangling pointer.
    QPointer<ContainedPage> guard(page);
    std::vector<std::string> log;
    open(page, false, {[&](HVWidgetContainerQt* c) {
             EXPECT_EQ(c->windowTitle(), QString("Weight goal"));
             EXPECT_TRUE(page->is_contained());
             button(c, "Ok")->click();
             // Copied while the dialog is still open, because the page may be gone once open
             // returns.
             log = page->log;
         }});
    EXPECT_EQ(log, std::vector<std::string>{"apply ok"});
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    // No event loop runs at this point, so deletions put off with deleteLater are carried out by
    // hand before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ContainerTest, ARefusedCancelKeepsTheContainerOpen) {
    hvguitest::RecordedDialogs shown;
    auto* page = new ContainedPage;
    // A warning has severity 2, as checked below, and that holds the container open. The failed
    // apply further down has severity 1 and does not.
    page->cancelStatus = [] { return report_warning(HVErrC_Assert, HV_LOCATION, "%s", "Not now"); };
    open(page, false, {[&](HVWidgetContainerQt* c) {
             button(c, "Cancel")->click();
             EXPECT_TRUE(c->isVisible());
             // Still the starting value, so finished_closing has not been sent by the refused
             // cancel.
             EXPECT_TRUE(results.back() == -1);
             // Lets the page agree to the second Cancel. With the refusal still in place the
             // dialog would stay open and the modal call would not return.
             page->cancelStatus = nullptr;
             button(c, "Cancel")->click();
         }});
    // One dialog for two clicks: the refusal was shown and the accepted cancel added nothing.
    ASSERT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
    EXPECT_EQ(hvguitest::RecordedDialogs::shown()[0].severity(), 2);
    EXPECT_EQ(results, std::vector<int>{HVErrC_okCancel});
}

TEST_F(ContainerTest, AFailedApplyOfSeverityOneIsShownAndStillCloses) {
    hvguitest::RecordedDialogs shown;
    auto* page = new ContainedPage;
    page->applyStatus = [] { return report_user_error(HVErrC_Assert, HV_LOCATION, "%s", "Noted"); };
    open(page, false, {[&](HVWidgetContainerQt* c) { button(c, "Ok")->click(); }});
    ASSERT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
    EXPECT_EQ(hvguitest::RecordedDialogs::shown()[0].severity(), 1);
    // The page's error does not become the dialog's result: after it has been shown, Ok still ends
    // as ok.
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
}

TEST_F(ContainerTest, WithHiddenButtonsThePageClosesTheContainerWithItsResult) {
    auto* page = new ContainedPage;
    open(page, true, {[&](HVWidgetContainerQt* c) {
             EXPECT_FALSE(c->button_box()->isVisible());
             EXPECT_FALSE(c->top_button_box()->isVisible());
             // With no button to click, the page ends the dialog by its own signal, and the number
             // it sends must arrive unchanged in results.
             emit page->widget_closed(42);
             // Neither apply nor cancel: the page closed itself.
             EXPECT_TRUE(page->log.empty());
         }});
    EXPECT_EQ(results, std::vector<int>{42});
}

class EmbeddedContainerTest : public hvguitest::DialogAppTest {};

TEST_F(EmbeddedContainerTest, AnEmbeddedContainerGoesIntoTheWindowsManager) {
    hvguitest::ManagedWindow window(1200, 2);
    auto* page = new ContainedPage;
    page->setParent(&window.window);
    const size_t before = window.stack().size();
    // Unlike the modal tests this needs no ModalAnswerer: the embedded opening returns while the
    // page is still up.
    ASSERT_EQ(HVWidgetContainerQt::open_widget("Budget", page, true, true, true), HVErrC_ok);
    // The manager has to settle before its stack is read, both after opening and after closing, or
    // the count could still be the old one.
    EXPECT_TRUE(hvguitest::settle(window.mgr));
    ASSERT_EQ(window.stack().size(), before + 1);
    auto* container = qobject_cast<HVWidgetContainerQt*>(window.stack().back());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->page(), page);
    EXPECT_EQ(container->windowTitle(), QString("Budget"));
    // Closing the page takes its container off the stack, so the container pointer is not used
    // after this.
    emit page->widget_closed(HVErrC_ok);
    EXPECT_TRUE(hvguitest::settle(window.mgr));
    EXPECT_EQ(window.stack().size(), before);
}

TEST_F(ContainerTest, TheDumpHeadsItsDialogPart) {
    HVWidgetContainerQt container(nullptr);
    std::ostringstream out;
    container.dump(out, 0);
    // Searching backwards from position 0 can match nowhere but at the start, so this is a "starts
    // with" test.
    EXPECT_EQ(out.str().rfind("HVWidgetContainerQt\n Base Class\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("HVDialogQt"), std::string::npos);
}
