// Report pages written as plain text, tables in bars.
#include <gtest/gtest.h>

#include <sstream>

#include "LibCore/error/hverrdetails.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuprenderer.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"

namespace {

// A failed EXPECT does not end the helper, so the text written up to the failure is still returned
// and compared by the caller.
std::string plain(const HVMarkupPage& page) {
    HVMarkupRenderer renderer(&page);
    std::ostringstream out;
    EXPECT_EQ(renderer.render(out), HVErrC_ok);
    return out.str();
}

HVMarkupTable* fruit_table(bool header) {
    auto* table = new HVMarkupTable();
    if (header) {
        table->set_header("Name", 0);
        table->set_header("Qty", 1);
    }
    table->set_cell("Apple", 0, 0);
    table->set_cell("3", 1, 0);
    table->set_cell("Fig", 0, 1);
    table->set_cell("10", 1, 1);
    return table;
}

TEST(MarkupPlain, PagesAndParagraphs) {
    HVMarkupPage empty(false);
    // A page ends with a line feed of its own, even when empty. It is the last character of every
    // page text expected in these tests.
    EXPECT_EQ(plain(empty), "\n");

    HVMarkupPage heading(false);
    // Header level 2 and indent level 3 leave no trace in plain text.
    heading.add(new HVMarkupParagraph("Hello", 2, 3));
    EXPECT_EQ(plain(heading), "Hello\n\n");

    HVMarkupPage runs(false);
    auto* paragraph = new HVMarkupParagraph("a", 0, 0);
    paragraph->add_element(new HVMarkupImage(":/images/32/Gold.png"));
    paragraph->add_element(new HVMarkupTextElement("<b>", true));
    runs.add(paragraph);
    runs.add(new HVMarkupTextElement("loose", false));
    // The markup in the run is written unescaped. The loose run adds no line feed: the one after
    // it is the page's.
    EXPECT_EQ(plain(runs), "a:/images/32/Gold.png<b>\nloose\n");
}

TEST(MarkupPlain, TablesInBars) {
    HVMarkupPage page(false);
    page.add(fruit_table(true));
    // Columns are padded to their widest entry, titles included: "Apple" gives 5 and "Qty" gives
    // 3. Without titles, "10" makes the second column 2 wide.
    EXPECT_EQ(plain(page), "|Name |Qty|\n|Apple|3  |\n|Fig  |10 |\n\n");

    HVMarkupPage bare(false);
    bare.add(fruit_table(false));
    EXPECT_EQ(plain(bare), "|Apple|3 |\n|Fig  |10|\n\n");

    HVMarkupPage hollow(false);
    auto* table = new HVMarkupTable();
    table->set_header("", 1);
    // With its elements cleared the title has no content, and a table with neither header nor rows
    // writes nothing.
    table->m_title.at(1)->m_paragraph.m_element.clear();
    hollow.add(table);
    EXPECT_EQ(plain(hollow), "\n");
}

// Images count their names towards the width; a nested table and a line
// break are written where they stand, the layout takes no care of them.
TEST(MarkupPlain, CellContentsInBars) {
    HVMarkupPage page(false);
    auto* table = new HVMarkupTable();
    table->set_cell("a", 0, 0)->m_paragraph.add_element(new HVMarkupImage(":/i.png"));
    table->set_cell("b", 0, 1);
    table->set_cell("x\ny", 1, 1);
    auto* inner = new HVMarkupTable();
    inner->set_cell("in", 0, 0);
    // The cell at column 1, row 0 exists only because the call for row 1 widened row 0; before
    // that, this would be the shared blank cell.
    table->cell(1, 0)->m_paragraph.add_element(inner);
    page.add(table);
    // The first column is 8 wide, 1 for "a" and 7 for the image name. "x\ny" counts as 3, line
    // feed included, and the nested table as 0, so three spaces of padding follow it.
    EXPECT_EQ(plain(page), "|a:/i.png||in|\n   |\n|b       |x\ny|\n\n");
}

TEST(MarkupPlain, ErrorPage) {
    HVErrDetails detail;
    detail.set_message("Disk full", 1);
    HVMarkupRenderer renderer(nullptr);
    std::ostringstream out;
    renderer.render_error(detail, out);
    // An error page needs no report page, hence the null pointer above.
    EXPECT_EQ(out.str(), "Disk full\n\n");
}

}  // namespace
