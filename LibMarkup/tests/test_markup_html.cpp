// Report pages as HTML: a golden table, escaping, styles, tables, and what a browser reads of them.
#include <gtest/gtest.h>

#include <sstream>

#include "LibCore/error/hverrdetails.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"
#include "LibMarkup/tests/markuptestsupport.h"
#include "tests/support/pythonreadertestsupport.h"

namespace {

// Checks the HTML renderer from single elements up to whole pages. Small cases go through body_of,
// which strips the fixed head and tail so that only the element's markup is compared; larger pages
// are compared with golden files, and two tests let an HTML parser read the result. The expected
// strings assume a blank current base style, since paragraphs, runs, tables and cells all copy it
// when they are built.
const std::string kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n</head>\n<body>\n";
const std::string kTail = "</body>\n</html>\n";

// The body of a blank page that holds only the element.
std::string body_of(HVMarkupElement* element) {
    HVMarkupPage page(false);
    // The page takes ownership, so tests pass a fresh element and must not use it after this call.
    page.add(element);
    const std::string html = HVHtmlRenderer::page_to_html(page);
    // A search from the back that may only match at position 0, which makes it a test for the
    // beginning of the string.
    EXPECT_EQ(html.rfind(kHead, 0), 0u) << html;
    EXPECT_EQ(html.substr(html.size() - kTail.size()), kTail) << html;
    return html.substr(kHead.size(), html.size() - kHead.size() - kTail.size());
}

HVMarkupParagraph* paragraph(const std::string& text, int header, int indent) {
    return new HVMarkupParagraph(text, header, indent);
}

TEST(MarkupHtml, WorkedSummaryTableMatchesTheGoldenFile) {
    // Heading, header row and one data row together cover the usual shape of a report section.
    HVMarkupPage page(false);
    page.add(paragraph("Summary", 2, 0));
    auto* table = new HVMarkupTable();
    table->set_header("Date", 0);
    table->set_header("Amount", 1);
    table->set_cell("1 Jan", 0, 0);
    table->set_cell("5.00", 1, 0);
    page.add(table);
    EXPECT_EQ(HVHtmlRenderer::page_to_html(page), hvtest::markup_golden("summary_table.html"));
}

TEST(MarkupHtml, TextIsEscaped) {
    // An escape byte is dropped, yet the character after it is still escaped. Control characters
    // vanish, including the two-byte U+0085 and U+009F, while tab, form feed, carriage return and
    // the no-break space U+00A0 stay. The text with a zero byte needs its explicit length of 5, or
    // it would end at that byte. The split literal before "break" keeps the b from being read as
    // another hex digit.
    const struct {
        std::string text;
        std::string html;
    } cases[] = {
        {"<b>", "&lt;b&gt;"},
        {"a & b", "a &amp; b"},
        {"say \"hi\"", "say \"hi\""},
        {"one\ntwo", "one<br>two"},
        {std::string("\x1b<x"), "&lt;x"},
        {std::string("\x1b\x1b<b>"), "&lt;b&gt;"},
        {std::string("a\x1b\nb"), "a<br>b"},
        {std::string("end\x1b"), "end"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        // Control characters have no place in a page; white space stays.
        {"bell\x07 ring\x7f", "bell ring"},
        {std::string("a\0b\x01\x1f", 5), "ab"},
        {std::string("\x1b\x07x"), "x"},
        {"next\xc2\x85line\xc2\x9f", "nextline"},
        {"tab\tfeed\x0c\r", "tab\tfeed\x0c\r"},
        {"no\xc2\xa0" "break", "no\xc2\xa0" "break"},
    };
    for (const auto& c : cases) {
        std::string out;
        // Each case runs twice, directly and through a whole paragraph, so both paths have to
        // agree.
        EXPECT_EQ(HVHtmlRenderer::escape_html(out, c.text), c.html) << c.text;
        EXPECT_EQ(body_of(paragraph(c.text, 0, 0)), "<p>" + c.html + "</p>\n") << c.text;
    }
}

// Stored values cannot end an attribute or add markup of their own.
TEST(MarkupHtml, TitleAndAttributeValuesAreEscaped) {
    // Holds a double quote, a tag and an ampersand, so it would close an attribute or open an
    // element if written as it stands.
    const std::string sneaky = "x\" onclick=\"<b>&";
    const std::string escaped = "x&quot; onclick=&quot;&lt;b&gt;&amp;";
    HVMarkupPage page(false);
    page.m_title = "A & B \"<i>\"";
    page.m_backgroundColour = sneaky;
    page.m_foregroundColour = "#000";
    auto* run = new HVMarkupParagraph("t", 0, 0);
    // The same value goes into link and colours alike, on the paragraph, the image and the cell,
    // to reach each attribute that takes a stored value.
    run->set_link(sneaky);
    run->m_foregroundColour = sneaky;
    run->m_backgroundColour = sneaky;
    auto* image = new HVMarkupImage(":/a\"b<.png");
    image->set_link(sneaky);
    run->add_element(image);
    page.add(run);
    auto* table = new HVMarkupTable();
    // The table still owns the cell; the pointer only serves to set the colours of the cell
    // itself, which end up on the td tag.
    HVMarkupTableCell* cell = table->set_cell("c", 0, 0);
    cell->m_foregroundColour = sneaky;
    cell->m_backgroundColour = sneaky;
    page.add(table);
    const std::string html = HVHtmlRenderer::page_to_html(page);
    EXPECT_EQ(html, hvtest::markup_golden("escaped_attributes.html"));
    EXPECT_NE(html.find("<title>A &amp; B &quot;&lt;i&gt;&quot;</title>\n"), std::string::npos);
    // In a link the double quote becomes %22, whereas other attributes get &quot;. The angle
    // brackets and the ampersand are written as entities in both.
    EXPECT_NE(html.find("<a href=\"x%22 onclick=%22&lt;b&gt;&amp;\">"), std::string::npos);
    EXPECT_NE(html.find("<body bgcolor=\"" + escaped + "\" text=\"#000\">\n"), std::string::npos);
    EXPECT_NE(html.find("<td  style=\"color:" + escaped + "\" bgcolor=\"" + escaped + "\">"), std::string::npos);
}

TEST(MarkupHtml, HeaderLevelsAndIndents) {
    // Levels below 1 and above 7 give a plain paragraph, and level 7 shares h6 with level 6, the
    // smallest heading HTML has. Each indent level adds 40 pixels, so level 2 gives 80px.
    const struct {
        int header;
        int indent;
        std::string line;
    } cases[] = {
        {8, 0, "<p>x</p>\n"},
        {0, 0, "<p>x</p>\n"},
        {-1, 0, "<p>x</p>\n"},
        {7, 0, "<h6>x</h6>\n"},
        {6, 0, "<h6>x</h6>\n"},
        {1, 0, "<h1>x</h1>\n"},
        {0, 2, "<p style=\"margin-left:80px\">x</p>\n"},
        {3, 1, "<h3 style=\"margin-left:40px\">x</h3>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(body_of(paragraph("x", c.header, c.indent)), c.line) << c.header << "/" << c.indent;
}

TEST(MarkupHtml, ParagraphStyles) {
    // The link belongs to the paragraph and not to its run, and it is expected outside the bold
    // tag.
    HVMarkupParagraph* linked = paragraph("x", 0, 0);
    linked->m_bold = true;
    linked->set_link("42");
    EXPECT_EQ(body_of(linked), "<p><a href=\"42\"><b>x</b></a></p>\n");

    HVMarkupParagraph* coloured = paragraph("x", 0, 0);
    coloured->m_foregroundColour = "red";
    // The two spaces after "font" are part of the expected output, which is compared byte for
    // byte.
    EXPECT_EQ(body_of(coloured), "<p><font  color=\"red\">x</font></p>\n");

    HVMarkupParagraph* both = paragraph("x", 0, 0);
    both->m_backgroundColour = "blue";
    both->m_italics = true;
    EXPECT_EQ(body_of(both), "<p><font  bgcolor=\"blue\"><i>x</i></font></p>\n");
}

TEST(MarkupHtml, RunsAndImages) {
    HVMarkupParagraph* runs = paragraph("a", 0, 0);
    auto* pre = new HVMarkupTextElement("b<", true);
    // The link of a preformatted run is expected inside its span.
    pre->set_link("7");
    runs->add_element(pre);
    runs->add_element(new HVMarkupImage(":/images/32/Gold.png"));
    // Without a slash after the colon the source is expected to gain the prefix "qrc", while the
    // name starting with ":/" above stays as it is.
    auto* linked = new HVMarkupImage(":images/x.png");
    linked->set_link("9");
    runs->add_element(linked);
    // An image without a name writes nothing at all, not even its link, so the expected text ends
    // with the image before it.
    auto* empty = new HVMarkupImage("");
    empty->set_link("1");
    runs->add_element(empty);
    EXPECT_EQ(body_of(runs),
              "<p>a<span style=\"white-space:pre;font-family:monospace\"><a href=\"7\">b&lt;</a></span>"
              "<img src=\":/images/32/Gold.png\" alt=\"\">\n"
              "<a href=\"9\"><img src=\"qrc:images/x.png\" alt=\"\">\n</a></p>\n");
}

TEST(MarkupHtml, Tables) {
    // A table without rows still writes its opening and closing tags.
    EXPECT_EQ(body_of(new HVMarkupTable()), "<table border cellpadding=5>\n</table>\n");

    auto* table = new HVMarkupTable();
    // Only cells are set, so the expected markup has no header row.
    table->set_cell("a", 0, 0)->m_backgroundColour = "#eee";
    HVMarkupTableCell* both = table->set_cell("b", 1, 0);
    both->m_foregroundColour = "red";
    both->m_backgroundColour = "#eee";
    EXPECT_EQ(body_of(table),
              "<table border cellpadding=5>\n<tr>\n"
              "<td  bgcolor=\"#eee\"><p>a</p>\n</td>\n"
              "<td  style=\"color:red\" bgcolor=\"#eee\"><p>b</p>\n</td>\n"
              "</tr>\n</table>\n");
}

// What a browser reads: a page of indented paragraphs, a heading, a control
// character, a preformatted run, an image and a link holding a double quote
// parses without a single error, and the link and the text arrive whole.
TEST(MarkupHtml, APageWithIndentsAControlCharacterAndAQuotedLinkReadsWithoutErrors) {
    HVMarkupPage page(false);
    page.m_title = "Notes";
    page.add(paragraph("Answered", 2, 1));
    // The control character must be gone from what the parser reads, with the words around it
    // intact.
    page.add(paragraph("Rain came\x07 at last", 0, 2));
    HVMarkupParagraph* linked = paragraph("See ", 0, 1);
    auto* link = new HVMarkupTextElement("the \"notes\"", false);
    // Quotes and an ampersand in the query test both kinds of escaping in one link.
    link->set_link("https://harvolt.example/?q=\"a\"&b=1");
    linked->add_element(link);
    linked->add_element(new HVMarkupTextElement("  kept  as  typed", true));
    linked->add_element(new HVMarkupImage(":/images/32/Gold.png"));
    page.add(linked);
    const std::string html = HVHtmlRenderer::page_to_html(page);
    EXPECT_EQ(html, hvtest::markup_golden("indented_page.html"));
    const hvtest::ReaderRun read = hvtest::read_html(html);
    // Without an HTML reader on the machine the rest is skipped, but the golden comparison above
    // has already run.
    if (read.err == hvtest::kNoHtmlReader) GTEST_SKIP() << read.err;
    ASSERT_TRUE(read.ok) << read.err;
    // The ampersand comes back as a plain character because the parser decodes the entity, while
    // the quotes stay %22 as part of the link. The spaces of the preformatted run arrive
    // unchanged.
    EXPECT_EQ(read.out,
              "href https://harvolt.example/?q=%22a%22&b=1\n"
              "\nAnswered\nRain came at last\nSee the \"notes\"  kept  as  typed\n\n\n\n");
}

// A reader given the page's bytes alone, as a browser or mail program opening
// the file is, learns the character set from the page itself.
TEST(MarkupHtml, APageWithAnEmojiReadsAsUtf8FromItsBytesAlone) {
    const std::string python = hvtest::python_with("html5lib");
    if (python.empty()) GTEST_SKIP() << hvtest::kNoHtmlReader;
    HVMarkupPage page(false);
    page.m_title = "Praise \xf0\x9f\x99\x8f";
    page.add(paragraph("Caf\xc3\xa9 \xf0\x9f\x99\x8f", 0, 0));
    // The script reads raw bytes from standard input and names no encoding, so the parser must
    // find it in the page's own meta tag. With strict=True html5lib raises an exception on any
    // parse error, which makes the run fail.
    const hvtest::ReaderRun read = hvtest::run_python(
        python,
        "import html5lib, sys\n"
        "parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)\n"
        "document = parser.parse(sys.stdin.buffer.read())\n"
        "text = parser.documentEncoding + '|' + document.find('head/title').text + '|' + "
        "''.join(document.find('body').itertext()).strip()\n"
        "sys.stdout.buffer.write(text.encode('utf-8'))\n",
        {}, HVHtmlRenderer::page_to_html(page));
    ASSERT_TRUE(read.ok) << read.err;
    // The emoji is four bytes in UTF-8, so a wrong guess of the character set would show in both
    // the title and the body.
    EXPECT_EQ(read.out, "utf-8|Praise \xf0\x9f\x99\x8f|Caf\xc3\xa9 \xf0\x9f\x99\x8f");
}

TEST(MarkupHtml, ErrorPageShowsTheEscapedUserText) {
    HVErrDetails detail;
    // The text goes in under number 1, the one that render_error asks for.
    detail.set_message("Disk <full>", 1);
    // No page is given, since render_error has to work without one.
    HVHtmlRenderer renderer(nullptr);
    std::ostringstream out;
    EXPECT_EQ(renderer.render_error(detail, out), HVErrC_ok);
    EXPECT_EQ(out.str(), kHead + "<p>Disk &lt;full&gt;</p>\n" + kTail);
}

}  // namespace
