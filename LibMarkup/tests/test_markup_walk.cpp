// The walk over a report page: failing and throwing steps, null entries, large pages.
#include <gtest/gtest.h>

#include <sstream>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

// Fails on the run whose text is "fail" and throws on the one whose text is
// "throw"; writes every other run as plain text.
class FailingRenderer : public HVMarkupRenderer {
public:
    explicit FailingRenderer(const HVMarkupPage* page) : HVMarkupRenderer(page) {}
    // The two failures take different ways out: report_user_error hands back an error status,
    // which the walk must pass on, while report_error throws, as the tests below expect.
    int render_text(const HVMarkupTextElement& text, std::ostream& out) override {
        if (text.m_text == "fail") return report_user_error(HVErrC_FileCreate, HV_LOCATION, "%s", "Cannot write");
        if (text.m_text == "throw") return report_error(HVErrC_FileCreate, HV_LOCATION, "%s", "Broken");
        return HVMarkupRenderer::render_text(text, out);
    }
};

// The caller owns the page returned.
HVMarkupPage* page_of(std::initializer_list<const char*> lines) {
    auto* page = new HVMarkupPage(false);
    for (const char* line : lines) page->add(new HVMarkupParagraph(line, 0, 0));
    return page;
}

// Counts matches that do not overlap. part must not be empty: the search would find the same
// position again and never end.
size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(MarkupWalk, FailingStepStopsTheWalkAndTracesItsLocation) {
    hvtest::QuietErrors quiet;
    const std::unique_ptr<HVMarkupPage> page(page_of({"a", "fail", "b"}));
    FailingRenderer renderer(page.get());
    std::ostringstream out;
    const int status = renderer.render(out);
    EXPECT_TRUE(is_error(status));
    // Neither "b" nor the page's closing line feed is written once a step has failed.
    EXPECT_EQ(out.str(), "a\n");
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->message(1), "Cannot write");
    // The failure was reported from this test file, so the renderer's file name can only come from
    // the walk adding its own location as the status passes through.
    EXPECT_NE(detail->location().find("hvmarkuprenderer.cpp:"), std::string::npos) << detail->location();
}

TEST(MarkupWalk, FailureInsideATableCellStopsTheTable) {
    hvtest::QuietErrors quiet;
    HVMarkupPage page(false);
    auto* table = new HVMarkupTable();
    table->set_cell("x", 0, 0);
    table->set_cell("fail", 1, 0);
    table->set_cell("y", 0, 1);
    page.add(table);
    page.add(new HVMarkupParagraph("after", 0, 0));
    FailingRenderer renderer(&page);
    std::ostringstream out;
    EXPECT_TRUE(is_error(renderer.render(out)));
    // The walk stops in the middle of the row: "x" and the bar after it are out, but no row end,
    // second row or following paragraph.
    EXPECT_EQ(out.str(), "|x|");
}

TEST(MarkupWalk, ThrownErrorGainsTheWalkLocationAndGoesOn) {
    hvtest::QuietErrors quiet;
    const std::unique_ptr<HVMarkupPage> page(page_of({"a", "throw"}));
    FailingRenderer renderer(page.get());
    std::ostringstream out;
    // A thrown error must leave render as an exception, not as a status. The walk adds its
    // location on the way, and what was written before stays in the stream.
    const HVErrDetails thrown = hvtest::thrown_detail([&] { renderer.render(out); });
    EXPECT_EQ(thrown.message(0), "Broken");
    EXPECT_NE(thrown.location().find("hvmarkuprenderer.cpp:"), std::string::npos) << thrown.location();
    EXPECT_EQ(out.str(), "a\n");
}

TEST(MarkupWalk, NullBodyEntriesAndNestedParagraphsWriteNothing) {
    HVMarkupPage page(false);
    page.add(new HVMarkupParagraph("a", 0, 0));
    page.add(new HVMarkupParagraph("gone", 0, 0));
    // Entry 1 becomes null after it was added, since add itself refuses null.
    page.m_body.replace_at(1, nullptr);
    auto* outer = new HVMarkupParagraph("b", 0, 0);
    outer->add_element(new HVMarkupParagraph("inner", 0, 0));
    page.add(outer);
    HVMarkupRenderer renderer(&page);
    std::ostringstream out;
    EXPECT_EQ(renderer.render(out), HVErrC_ok);
    // The null entry adds not even a line feed. The paragraph inside "b" is skipped without an
    // error, so only "a", "b" and the page's closing line feed remain.
    EXPECT_EQ(out.str(), "a\nb\n\n");
}

// Large pages go through loops only, in both renderers.
TEST(MarkupWalk, LargePagesRenderWhole) {
    HVMarkupPage lines(false);
    std::string text;
    // Each line ends in a line feed, the last one too, so add_text makes 10000 paragraphs and no
    // empty one at the end.
    for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\n";
    lines.add_text(text);
    ASSERT_EQ(lines.m_body.size(), 10000);
    HVMarkupRenderer plain(&lines);
    std::ostringstream out;
    EXPECT_EQ(plain.render(out), HVErrC_ok);
    // Plain output gives each paragraph its line feed back, so it equals the input plus the page's
    // closing one.
    EXPECT_EQ(out.str(), text + "\n");
    const std::string html = HVHtmlRenderer::page_to_html(lines);
    EXPECT_EQ(count_of(html, "<p>line "), 10000u);
    EXPECT_NE(html.find("<p>line 9999</p>\n</body>\n</html>\n"), std::string::npos);

    HVMarkupPage grid(false);
    auto* table = new HVMarkupTable();
    for (int c = 0; c < 20; ++c) table->set_header("h" + std::to_string(c), c);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 20; ++c) table->set_cell(std::to_string(r * 20 + c), c, r);
    grid.add(table);
    const std::unique_ptr<HVMarkupElement> copy(grid.clone());
    // The renderer works on the clone through a pointer, so the clone must live as long as the
    // renderer. The static_cast holds because the clone of a page is a page.
    HVMarkupRenderer bars(static_cast<const HVMarkupPage*>(copy.get()));
    std::ostringstream barsOut;
    EXPECT_EQ(bars.render(barsOut), HVErrC_ok);
    const std::string barsText = barsOut.str();
    // One header line, 1000 rows and the page's closing line feed make 1002.
    EXPECT_EQ(count_of(barsText, "\n"), 1002u);
    // The last row, 999, starts at 999 * 20 = 19980. Five digits are the widest entry in these
    // columns, so no padding comes before the bars.
    EXPECT_NE(barsText.find("\n|19980|19981|"), std::string::npos);
    const std::string tableHtml = HVHtmlRenderer::page_to_html(grid);
    // 1000 rows of 20 cells make 20000; the 20 titles are counted apart as header cells.
    EXPECT_EQ(count_of(tableHtml, "<td>"), 20000u);
    EXPECT_EQ(count_of(tableHtml, "<th>"), 20u);
}

TEST(MarkupWalk, RendererDumps) {
    HVMarkupPage page(false);
    HVHtmlRenderer renderer(&page);
    std::ostringstream out;
    renderer.dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVHtmlRenderer\n Base Class\n    HVMarkupRenderer\n     page\n        HVMarkupPage\n", 0), 0u)
        << out.str();
}

}  // namespace
