// A report page written as a small HTML document, its texts and attributes escaped.
#include "LibMarkup/html/hvhtmlrenderer.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"

namespace {

// The indent of one level, as wide as a list's.
const int kIndentPixels = 40;

// C0 controls other than white space (tab, line feed, form feed, carriage
// return) and DEL: a page may not hold them, nor refer to them.
bool is_control_byte(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') || byte == 0x7f;
}

// A C1 control (U+0080 to U+009F) starts at i: two bytes in UTF-8.
bool is_c1_control_at(const std::string& text, std::string::size_type i) {
    return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

// The markup characters as entities; the double quote only where it would end
// an attribute value.
void append_escaped(std::string& out, char byte, bool inAttribute) {
    if (is_control_byte(static_cast<unsigned char>(byte))) return;
    switch (byte) {
    case '>': out += "&gt;"; break;
    case '<': out += "&lt;"; break;
    case '&': out += "&amp;"; break;
    case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
    default: out += byte; break;
    }
}

// Each character of the text through the writer, control characters left out.
template <typename Writer>
void for_each_kept(const std::string& text, Writer write) {
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (is_c1_control_at(text, i))
            ++i;
        else
            write(text[i]);
    }
}

// Stored values go into attributes and the title: escaped, so that none can
// end the value or add markup of its own.
std::string attribute_text(const std::string& value) {
    std::string out;
    for_each_kept(value, [&out](char byte) { append_escaped(out, byte, true); });
    return out;
}

// An attribute value in double quotes.
std::ostream& quoted(std::ostream& out, const std::string& value) {
    return out << '"' << attribute_text(value) << '"';
}

// A link address in double quotes: a double quote cannot stand in an address,
// so it goes in percent-encoded, as a browser would send it.
std::ostream& quoted_link(std::ostream& out, const std::string& link) {
    std::string address;
    for (char byte : link) address += byte == '"' ? std::string("%22") : std::string(1, byte);
    return quoted(out, address);
}

bool is_heading(const HVMarkupParagraph& paragraph) {
    return paragraph.m_headerLevel >= 1 && paragraph.m_headerLevel <= 7;
}

// The paragraph's element: a heading of its level (HTML has six), else "p".
std::string block_tag(const HVMarkupParagraph& paragraph) {
    return is_heading(paragraph) ? "h" + std::to_string(std::min(paragraph.m_headerLevel, 6)) : "p";
}

}  // namespace

HVHtmlRenderer::HVHtmlRenderer(const HVMarkupPage* page) : HVMarkupRenderer(page) {}

HVHtmlRenderer::~HVHtmlRenderer() = default;

std::ostream& HVHtmlRenderer::dump(std::ostream& out, int indent) const {
    HVDump dump("HVHtmlRenderer", &out, indent);
    dump.write_line("Base Class");
    HVMarkupRenderer::dump(out, indent + 1);
    return out;
}

std::string HVHtmlRenderer::page_to_html(const HVMarkupPage& page) {
    HVHtmlRenderer renderer(&page);
    std::ostringstream out;
    renderer.render(out);
    return out.str();
}

int HVHtmlRenderer::open_attributes(const HVMarkupElement& element, std::ostream& out) {
    if (!element.m_anchor.empty()) quoted_link(out << "<a href=", element.m_anchor) << '>';
    if (element.has_colour()) {
        out << "<font ";
        if (!element.m_foregroundColour.empty()) quoted(out << " color=", element.m_foregroundColour);
        if (!element.m_backgroundColour.empty()) quoted(out << " bgcolor=", element.m_backgroundColour);
        out << '>';
    }
    if (element.m_bold) out << "<b>";
    if (element.m_italics) out << "<i>";
    return HVErrC_ok;
}

int HVHtmlRenderer::close_attributes(const HVMarkupElement& element, std::ostream& out) {
    if (element.m_italics) out << "</i>";
    if (element.m_bold) out << "</b>";
    if (element.has_colour()) out << "</font>";
    if (!element.m_anchor.empty()) out << "</a>";
    return HVErrC_ok;
}

// Escape bytes are left out with the other control characters: the byte after
// one is escaped like any other, so a stored text cannot pass its own markup
// through.
std::string& HVHtmlRenderer::escape_html(std::string& out, const std::string& text) {
    out.clear();
    for_each_kept(text, [&out](char byte) {
        if (byte == '\n')
            out += "<br>";
        else
            append_escaped(out, byte, false);
    });
    return out;
}

// A standards-mode page: without the doctype browsers read it in quirks mode.
// The character set comes first in the head, before any text a reader would
// have to guess it from.
int HVHtmlRenderer::begin_page(const HVMarkupPage& page, std::ostream& out) {
    out << "<!DOCTYPE html>";
    new_line(out);
    quoted(out << "<html lang=", "en") << '>';
    new_line(out);
    out << "<head>";
    new_line(out);
    quoted(out << "<meta charset=", "utf-8") << '>';
    new_line(out);
    out << "<title>" << attribute_text(page.m_title) << "</title>";
    new_line(out);
    out << "</head>";
    new_line(out);
    out << "<body";
    if (!page.m_backgroundColour.empty()) quoted(out << " bgcolor=", page.m_backgroundColour);
    if (!page.m_foregroundColour.empty()) quoted(out << " text=", page.m_foregroundColour);
    out << '>';
    new_line(out);
    return HVErrC_ok;
}

int HVHtmlRenderer::end_page(const HVMarkupPage&, std::ostream& out) {
    out << "</body>";
    new_line(out);
    out << "</html>";
    new_line(out);
    return HVErrC_ok;
}

// An indent is a margin: a list or a block inside a paragraph would end the
// paragraph early.
int HVHtmlRenderer::begin_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out) {
    out << '<' << block_tag(paragraph);
    if (paragraph.m_indentLevel > 0)
        quoted(out << " style=", "margin-left:" + std::to_string(paragraph.m_indentLevel * kIndentPixels) + "px");
    out << '>';
    return open_attributes(paragraph, out);
}

int HVHtmlRenderer::end_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out) {
    close_attributes(paragraph, out);
    out << "</" << block_tag(paragraph) << '>';
    new_line(out);
    return HVErrC_ok;
}

// A preformatted run stays within its paragraph, as a span that keeps its blanks.
int HVHtmlRenderer::render_text(const HVMarkupTextElement& text, std::ostream& out) {
    if (text.m_preformatted) quoted(out << "<span style=", "white-space:pre;font-family:monospace") << '>';
    open_attributes(text, out);
    std::string escaped;
    out << escape_html(escaped, text.m_text);
    close_attributes(text, out);
    if (text.m_preformatted) out << "</span>";
    return HVErrC_ok;
}

int HVHtmlRenderer::render_image(const HVMarkupImage& image, std::ostream& out) {
    std::string source = image.m_imageName;
    if (source.compare(0, 6, ":image") == 0) source = "qrc" + source;
    if (source.empty()) return HVErrC_ok;
    if (!image.m_anchor.empty()) quoted_link(out << "<a href=", image.m_anchor) << '>';
    quoted(out << "<img src=", source) << " alt=\"\">";
    new_line(out);
    if (!image.m_anchor.empty()) out << "</a>";
    return HVErrC_ok;
}

int HVHtmlRenderer::render_table(const HVMarkupTable& table, std::ostream& out) {
    out << "<table border cellpadding=5>";
    new_line(out);
    if (table.has_header()) {
        out << "<tr>";
        new_line(out);
        for (int c = 0; c < table.column_count(); ++c) {
            out << "<th>";
            const int status = render_paragraph(table.header_cell(c)->m_paragraph, out);
            if (is_error(status)) return traced(status, HV_LOCATION);
            out << "</th>";
            new_line(out);
        }
        out << "</tr>";
        new_line(out);
    }
    for (int r = 0; r < table.row_count(); ++r) {
        out << "<tr>";
        new_line(out);
        for (int c = 0; c < table.column_count(); ++c) {
            const HVMarkupTableCell* cell = table.cell(c, r);
            if (cell->has_colour()) {
                out << "<td ";
                if (!cell->m_foregroundColour.empty()) quoted(out << " style=", "color:" + cell->m_foregroundColour);
                if (!cell->m_backgroundColour.empty()) quoted(out << " bgcolor=", cell->m_backgroundColour);
                out << '>';
            } else {
                out << "<td>";
            }
            const int status = render_paragraph(cell->m_paragraph, out);
            if (is_error(status)) return traced(status, HV_LOCATION);
            out << "</td>";
            new_line(out);
        }
        out << "</tr>";
        new_line(out);
    }
    out << "</table>";
    new_line(out);
    return HVErrC_ok;
}
