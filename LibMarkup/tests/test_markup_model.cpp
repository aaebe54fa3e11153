// The report page model: paragraphs, tables and cells, default styles, copies and dumps.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "LibCore/debug/hvdump.h"

#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkupsettings.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"
#include "LibMarkup/tests/markuptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

// Each entry is dereferenced without a check, so the page must have no null slots in its body.
std::vector<std::string> paragraph_texts(const HVMarkupPage& page) {
    std::vector<std::string> texts;
    for (int i = 0; i < page.m_body.size(); ++i) texts.push_back(page.element(i)->text());
    return texts;
}

TEST(MarkupPage, AddTextMakesOneParagraphPerLine) {
    // A line feed ends a line instead of separating two: "a\n" gives one paragraph, "\n" one empty
    // paragraph, and the empty text none. The blank line in "a\n\nb" is kept as an empty paragraph
    // between the other two.
    const struct {
        const char* text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"", {}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"one line", {"one line"}},
    };
    for (const auto& c : cases) {
        HVMarkupPage page(false);
        EXPECT_EQ(page.add_text(c.text), HVErrC_ok);
        EXPECT_EQ(paragraph_texts(page), c.paragraphs) << c.text;
        for (int i = 0; i < page.m_body.size(); ++i) {
            const auto* paragraph = dynamic_cast<const HVMarkupParagraph*>(page.element(i));
            ASSERT_NE(paragraph, nullptr);
            EXPECT_EQ(paragraph->m_headerLevel, 0);
            EXPECT_EQ(paragraph->m_indentLevel, 0);
        }
    }
}

TEST(MarkupParagraph, TextJoinsRunsAndWidthCountsImageNames) {
    HVMarkupParagraph paragraph("a", 0, 0);
    paragraph.add_element(new HVMarkupImage(":/images/32/Gold.png"));
    paragraph.add_element(new HVMarkupTextElement("b", false));
    EXPECT_EQ(paragraph.text(), "ab");
    // The width is 1 for "a", 20 for the image name and 1 for "b", although text() leaves the name
    // out.
    EXPECT_EQ(paragraph.text_width(), 22);
    EXPECT_EQ(paragraph.element_count(), 3);
}

TEST(MarkupTable, SetCellGrowsEveryRowToTheHeaderWidth) {
    HVMarkupTable table;
    // The arguments are column, then row, both counted from 0: column 2 and row 3 make three
    // columns and four rows. Rows 0 to 2 are filled up as well, so a column index that is valid in
    // one row is valid in all of them.
    ASSERT_NE(table.set_cell("x", 2, 3), nullptr);
    EXPECT_EQ(table.column_count(), 3);
    EXPECT_EQ(table.row_count(), 4);
    for (int r = 0; r < table.row_count(); ++r) EXPECT_EQ(table.m_rows.at(r)->size(), 3);
    // Title cells added only to reach the width have no content, so they do not count as a header.
    EXPECT_FALSE(table.has_header());
    // Addresses are compared here: a read outside the table gives the table's own blank cell, not
    // null, so callers need no null check.
    EXPECT_EQ(table.cell(3, 0), &table.m_blankCell);
    EXPECT_EQ(table.cell(2, 3)->m_paragraph.text(), "x");

    // Column 4 in row 0 also widens the rows below it, from three cells to five.
    table.set_cell("y", 4, 0);
    for (int r = 0; r < table.row_count(); ++r) EXPECT_EQ(table.m_rows.at(r)->size(), 5);
}

TEST(MarkupTable, HeaderAndOutOfRangeIndexes) {
    HVMarkupTable table;
    ASSERT_NE(table.set_header("B", 1), nullptr);
    EXPECT_EQ(table.column_count(), 2);
    // Setting column 1 first creates column 0 without content; one title with content is enough
    // for has_header.
    EXPECT_FALSE(table.header_cell(0)->has_content());
    EXPECT_TRUE(table.has_header());
    EXPECT_EQ(table.header_cell(2), &table.m_blankCell);
    EXPECT_EQ(table.header_cell(-1), &table.m_blankCell);

    // Writing differs from reading on a negative index: it returns null, not the blank cell. The
    // counts below show that a refused call adds neither a column nor a row, even where its other
    // index is valid.
    EXPECT_EQ(table.set_cell("z", -1, 0), nullptr);
    EXPECT_EQ(table.set_cell("z", 0, -1), nullptr);
    EXPECT_EQ(table.set_header("z", -1), nullptr);
    EXPECT_EQ(table.column_count(), 2);
    EXPECT_EQ(table.row_count(), 0);
    EXPECT_EQ(table.cell(-1, -1), &table.m_blankCell);
}

TEST(MarkupTable, CopyHasTheSameShapeAndOwnCells) {
    HVMarkupTable table;
    table.set_header("Name", 0);
    table.set_cell("Fig", 1, 1);
    // clone returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<HVMarkupElement> copy(table.clone());
    auto* other = dynamic_cast<HVMarkupTable*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->column_count(), 2);
    EXPECT_EQ(other->row_count(), 2);
    // Different addresses with equal texts show a deep copy: changing a cell of one table leaves
    // the other alone.
    EXPECT_NE(other->cell(1, 1), table.cell(1, 1));
    EXPECT_EQ(other->cell(1, 1)->m_paragraph.text(), "Fig");
    EXPECT_EQ(other->header_cell(0)->m_paragraph.text(), "Name");
}

TEST(MarkupStyle, DefaultStyleIsTheBlankSystemDefault) {
    HVMarkupSettings* settings = HVMarkupSettings::instance();
    // The settings are one object shared by all tests in the process, so these checks hold only
    // while each test that changes the styles resets them.
    ASSERT_EQ(settings->_base.array().size(), 1);
    EXPECT_EQ(settings->_base.key_at(0), "SystemDefault");
    EXPECT_EQ(settings->_page.key_at(0), "SystemDefault");
    ASSERT_NE(settings->_current_page, nullptr);

    const HVMarkupTextElement run("t", false);
    EXPECT_TRUE(run.m_foregroundColour.empty());
    EXPECT_TRUE(run.m_backgroundColour.empty());
    EXPECT_FALSE(run.m_bold);
    EXPECT_FALSE(run.m_italics);
    EXPECT_TRUE(run.m_anchor.empty());
}

// A current base style reaches every element built with the default style, and
// only those.
TEST(MarkupStyle, CurrentBaseStyleIsCopiedIntoNewElements) {
    HVMarkupSettings* settings = HVMarkupSettings::instance();
    // This changes the shared settings. No ASSERT may come between here and reset(), since an
    // early return would leave the bold red style to later tests.
    settings->_current_base->m_bold = true;
    settings->_current_base->m_foregroundColour = "#ff0000";
    const HVMarkupParagraph styled("p", 0, 0);
    const HVMarkupPage blank(false);
    settings->reset();
    // The checks run after the reset on purpose: the paragraph keeps bold and red because it
    // copied the style when it was built and does not look it up later.
    EXPECT_TRUE(styled.m_bold);
    EXPECT_EQ(styled.m_foregroundColour, "#ff0000");
    // The page was built while the base style was bold and still is not bold; a paragraph built
    // after the reset is plain again.
    EXPECT_FALSE(blank.m_bold);
    EXPECT_FALSE(HVMarkupParagraph().m_bold);
}

TEST(MarkupPage, ClonedPageOutlivesTheOriginal) {
    auto page = std::make_unique<HVMarkupPage>(false);
    page->m_title = "T";
    page->add(new HVMarkupParagraph("kept", 2, 0));
    std::unique_ptr<HVMarkupElement> copy(page->clone());
    // The original goes before the copy is read, so an element shared between the two would be a
    // dangling pointer below.
    page.reset();
    auto* other = dynamic_cast<HVMarkupPage*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_title, "T");
    ASSERT_EQ(other->m_body.size(), 1);
    EXPECT_EQ(other->element(0)->text(), "kept");
    EXPECT_EQ(dynamic_cast<HVMarkupParagraph*>(other->element(0))->m_headerLevel, 2);
}

TEST(MarkupPage, DumpNestsBodyAndBase) {
    HVMarkupPage page(false);
    page.add(new HVMarkupParagraph("Hi", 1, 0));
    std::ostringstream out;
    page.dump(out, 0);
    const std::string text = out.str();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("HVMarkupPage\n", 0), 0u) << text;
    EXPECT_NE(text.find(" body[0]\n    HVMarkupParagraph\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HVMarkupTextElement"), std::string::npos) << text;
    EXPECT_NE(text.find(" text:         Hi"), std::string::npos) << text;
    EXPECT_NE(text.find(" Base Class\n    HVMarkupElement\n"), std::string::npos) << text;
}

TEST(MarkupStyle, SettingsDumpNamesEachStyle) {
    std::ostringstream out;
    HVMarkupSettings::instance()->dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("HVMarkupSettings\n", 0), 0u) << text;
    EXPECT_NE(text.find(" _base[0]: SystemDefault=HVMarkupElement\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" _current_base\n    HVMarkupElement\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" _page[0]: SystemDefault=\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" _current_page\n    HVMarkupPage\n"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(MarkupModel, NullElementsAreRefused) {
    hvtest::QuietErrors quiet;
    HVMarkupPage page(false);
    // The entry is refused by a throw before the body changes, so the size stays 0.
    EXPECT_EQ(hvtest::thrown_message([&] { page.add(nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(page.m_body.size(), 0);
    HVMarkupParagraph paragraph;
    const HVErrDetails detail = hvtest::thrown_detail([&] { paragraph.add_element(nullptr); });
    EXPECT_EQ(detail.code(), HVErrC_Assert);
    EXPECT_EQ(paragraph.element_count(), 0);
}

// An empty slot put there by hand reads as the blank cell, stays empty in a
// copy and dumps as NULL.
TEST(MarkupTable, EmptySlotsReadAsTheBlankCell) {
    HVMarkupTable table;
    table.set_header("H", 0);
    table.set_header("I", 1);
    table.set_cell("a", 1, 0);
    table.m_title.replace_at(0, nullptr);
    table.m_rows.at(0)->replace_at(1, nullptr);
    EXPECT_EQ(table.header_cell(0), &table.m_blankCell);
    EXPECT_EQ(table.cell(1, 0), &table.m_blankCell);
    // The title in column 1 still has content, so the null slot in column 0 is passed over and the
    // table keeps its header.
    EXPECT_TRUE(table.has_header());

    const HVMarkupTable copy(table);
    // at() reads the raw slot, where header_cell and cell would put the blank cell in place of
    // null. Copying must therefore carry null over without dereferencing it.
    EXPECT_EQ(copy.m_title.at(0), nullptr);
    EXPECT_EQ(copy.m_rows.at(0)->at(1), nullptr);
    EXPECT_EQ(copy.header_cell(1)->m_paragraph.text(), "I");
    EXPECT_NE(dump_of(copy).find(" title[0]: NULL\n"), std::string::npos) << dump_of(copy);
}

// A second text in one cell follows the runs it already holds.
TEST(MarkupTable, SecondTextInACellIsAppended) {
    HVMarkupTable table;
    table.set_cell("a", 0, 0);
    // set_cell returns the cell already there, now with one element per call, instead of replacing
    // its text.
    HVMarkupTableCell* cell = table.set_cell("b", 0, 0);
    EXPECT_EQ(cell->m_paragraph.element_count(), 2);
    EXPECT_EQ(cell->m_paragraph.text(), "ab");
}

TEST(MarkupPage, DumpMatchesTheGoldenFile) {
    HVMarkupPage page(false);
    page.m_title = "T";
    auto* paragraph = new HVMarkupParagraph("Hi", 1, 0);
    paragraph->add_element(new HVMarkupImage(":/images/32/Gold.png"));
    paragraph->set_link("12");
    page.add(paragraph);
    auto* table = new HVMarkupTable();
    table->set_header("Name", 0);
    table->set_cell("Fig", 0, 0);
    page.add(table);
    // The whole dump is compared, so a change to the dump layout of pages, paragraphs, images or
    // tables must be made in page_dump.txt too.
    EXPECT_EQ(dump_of(page), hvtest::markup_golden("page_dump.txt"));
}

}  // namespace
