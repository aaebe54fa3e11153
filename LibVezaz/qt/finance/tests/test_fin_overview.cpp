// The finance overview page: its panes by width, its button bars embedded
// and in a container, its summaries and the graph of the running total.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/finance/hvdfinoverviewqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <QTextDocument>

#include <memory>
#include <sstream>

using namespace fintrans;

namespace {

// Holds one page without a parent, which a test first fills through with_transactions() if it
// needs records and then brings up with show_at(). The width has to be set before set_database(),
// since that call decides between one pane and two, and update_display() then fills the panes and
// the graph. Expected pane texts come from the finance manager's own summaries, so the tests check
// which summary goes where and not its wording.
class FinOverview : public TransTest {
protected:
    FinOverview() : page(std::make_unique<HVDFinOverviewQt>(nullptr)) {}
    // Two accounts and one budget, with an income of 100 and an expense of 30 in different months.
    // With more than one account, a graph of the total alone can be told from one line per
    // account.
    void with_transactions() {
        const int bank = add_account("Bank");
        const int card = add_account("Card");
        const int food = add_budget("Food");
        add_transaction('I', bank, food, 100, "Pay", at(1, 20, 9));
        add_transaction('E', card, food, 30, "Groceries", at(3, 2, 9));
    }
    // The page at that width, given the database and redrawn.
    void show_at(int width) {
        // Comes first because set_database() reads the width to choose the panes.
        page->resize(width, 600);
        page->show();
        ASSERT_EQ(page->set_database(&world.vezaz()), HVErrC_ok);
        ASSERT_EQ(page->update_display(), HVErrC_ok);
    }
    HVTextBrowserQt* browser(const char* name) { return page->findChild<HVTextBrowserQt*>(name); }
    std::string text(const char* name) { return browser(name)->toPlainText().toStdString(); }
    HVButtonBoxQt* bar(const char* name) { return page->findChild<HVButtonBoxQt*>(name); }
    // The finance manager's summary as a pane shows it.
    std::string summary_text(bool yearly, bool monthly) {
        // Passing the markup through a text document turns it into plain text as the browser does,
        // so both sides have the same line breaks and spaces.
        QTextDocument document;
        document.setHtml(QString::fromStdString(world.vezaz().finance_mgr()->summary_html(yearly, monthly)));
        return document.toPlainText().toStdString();
    }
    static size_t at_text(const std::string& text, const char* what) { return text.find(what); }

    // Owned by the fixture until a test releases it; after that the helpers above, which go
    // through page, may not be used.
    std::unique_ptr<HVDFinOverviewQt> page;
};

TEST_F(FinOverview, UpTo800PixelsOnePaneHoldsTheYearlySummaryAboveTheMonthlyOne) {
    with_transactions();
    // The widest page with a single pane; the next test takes 801, the narrowest with two.
    show_at(800);
    EXPECT_TRUE(browser("browser2")->isHidden());
    const std::string shown = text("browser1");
    ASSERT_NE(at_text(shown, "Yearly Summary"), std::string::npos) << shown;
    ASSERT_NE(at_text(shown, "Monthly Summary"), std::string::npos) << shown;
    EXPECT_LT(at_text(shown, "Yearly Summary"), at_text(shown, "Monthly Summary"));
    // Both flags together give the two summaries in one text, and the pane must show exactly that.
    EXPECT_EQ(shown, summary_text(true, true));
}

TEST_F(FinOverview, WiderTheMonthlySummaryIsLeftAndTheYearlyRight) {
    with_transactions();
    show_at(801);
    EXPECT_FALSE(browser("browser2")->isHidden());
    EXPECT_NE(at_text(text("browser1"), "Monthly Summary"), std::string::npos);
    EXPECT_EQ(at_text(text("browser1"), "Yearly Summary"), std::string::npos);
    EXPECT_NE(at_text(text("browser2"), "Yearly Summary"), std::string::npos);
    EXPECT_EQ(at_text(text("browser2"), "Monthly Summary"), std::string::npos);
    // The flags are yearly and monthly, so the left pane is the monthly summary and nothing else.
    EXPECT_EQ(text("browser1"), summary_text(false, true));
    EXPECT_EQ(text("browser2"), summary_text(true, false));
}

TEST_F(FinOverview, ThePanesAreDecidedAtSetDatabaseOnly) {
    with_transactions();
    show_at(801);
    // At 500 a new page would have one pane. The second one stays, because a redraw does not
    // choose again.
    page->resize(500, 600);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_FALSE(browser("browser2")->isHidden());
}

TEST_F(FinOverview, TheGraphDrawsTheTotalsRowAlone) {
    with_transactions();
    show_at(600);
    EXPECT_EQ(graph_lines(page.get()), std::vector<std::string>{"TOTAL"});
}

TEST_F(FinOverview, AnEmptyDatabaseGivesSummariesOfHeadingsOnly) {
    show_at(600);
    const std::string shown = text("browser1");
    EXPECT_NE(at_text(shown, "Yearly Summary"), std::string::npos) << shown;
    EXPECT_NE(at_text(shown, "Monthly Summary"), std::string::npos) << shown;
    // The headings appear even without records, so a word from the rows is needed to prove that
    // there are none.
    EXPECT_EQ(at_text(shown, "Spent"), std::string::npos) << shown;
}

TEST_F(FinOverview, EmbeddedDirectlyNeitherBarShows) {
    with_transactions();
    show_at(600);
    EXPECT_TRUE(bar("buttonBox")->isHidden());
    EXPECT_TRUE(bar("mButtonBox")->isHidden());
}

TEST_F(FinOverview, BeforeADatabaseARedrawOnlyHidesTheBars) {
    // Shown directly and not through show_at(), which would set the database.
    page->show();
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_TRUE(bar("buttonBox")->isHidden());
    EXPECT_TRUE(bar("mButtonBox")->isHidden());
    EXPECT_TRUE(text("browser1").empty());
    EXPECT_TRUE(graph_lines(page.get()).empty());
    // The graph may also be built by a direct call, and without a database that has to succeed and
    // draw nothing.
    EXPECT_EQ(page->build_graph(), HVErrC_ok);
}

TEST_F(FinOverview, InAContainerTheBottomBarHoldsClose) {
    with_transactions();
    HVWidgetContainerQt container(nullptr);
    // Gives up the fixture's ownership before the page goes into the container, so that the two do
    // not both delete it. From here on page is null, and the widgets are looked up from held.
    HVDFinOverviewQt* held = page.release();
    // As the container's opener places a page.
    ASSERT_EQ(container.set_page("Overview", held, true), HVErrC_ok);
    held->set_container(true, &container);
    container.show();
    ASSERT_EQ(held->set_database(&world.vezaz()), HVErrC_ok);
    // Redraws through the container, so this also depends on the container passing the call on to
    // its page.
    ASSERT_EQ(container.update_display(), HVErrC_ok);
    EXPECT_FALSE(held->findChild<HVButtonBoxQt*>("buttonBox")->isHidden());
    EXPECT_TRUE(held->findChild<HVButtonBoxQt*>("mButtonBox")->isHidden());
    QSignalSpy closed(held, &HVWidgetQt::widget_closed);
    calrecord::press(held, "Close this window.");
    ASSERT_EQ(closed.count(), 1);
    // The signal carries a status, and a plain close sends 0.
    EXPECT_EQ(closed.at(0).at(0).toInt(), 0);
}

TEST_F(FinOverview, TheDumpOpensWithItsHeading) {
    std::ostringstream out;
    page->dump(out, 0);
    EXPECT_EQ(out.str().rfind("OverviewQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_EQ(page->objectName(), "HVDFinOverviewQt");
}

}  // namespace
