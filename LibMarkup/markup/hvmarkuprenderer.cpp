// The walk over a report page, writing it as plain text; other renderers replace the writing.
#include "LibMarkup/markup/hvmarkuprenderer.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"

namespace {

// Walks a page from top to bottom and writes it as plain text. Control goes from render to
// render_page, then to render_paragraph for paragraphs or render_element for the rest, and the
// virtual begin, end and render operations do the writing. Every step returns a status; the first
// error stops the walk and travels up unchanged, with each level adding its location to the trace.
// Tables are measured in full by the helper here before their first row is written.
std::vector<int> column_widths(const HVMarkupTable& table) {
    std::vector<int> widths;
    const bool header = table.has_header();
    for (int c = 0; c < table.column_count(); ++c) {
        int width = header ? table.header_cell(c)->m_paragraph.text_width() : 0;
        // For a column with the header "Date" and the cell "1 Jan" the width goes from 4 to 5.
        // Look-ups give the blank cell for an empty slot, so the result can be used without a null
        // check.
        for (int r = 0; r < table.row_count(); ++r) width = std::max(width, table.cell(c, r)->m_paragraph.text_width());
        widths.push_back(width);
    }
    return widths;
}

}  // namespace

HVMarkupRenderer::HVMarkupRenderer(const HVMarkupPage* page) : m_page(page) {}

HVMarkupRenderer::~HVMarkupRenderer() = default;

std::ostream& HVMarkupRenderer::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupRenderer", &out, indent);
    dump.write_line("m_page");
    if (m_page != nullptr) m_page->dump(out, indent + 1);
    return out;
}

// Meant for a status that is already an error: it adds a location to the trace and hands the same
// status back, so callers can return it in one statement.
int HVMarkupRenderer::traced(int status, const std::string& location) {
    trace_error(location);
    return status;
}

void HVMarkupRenderer::new_line(std::ostream& out) {
    out << '\n';
    out.flush();
}

int HVMarkupRenderer::begin_page(const HVMarkupPage&, std::ostream&) {
    return HVErrC_ok;
}

int HVMarkupRenderer::end_page(const HVMarkupPage&, std::ostream& out) {
    // Comes on top of the line feed that ends the last paragraph or table row, so a page with the
    // one paragraph "x" is written as "x", a line feed and another line feed.
    new_line(out);
    return HVErrC_ok;
}

int HVMarkupRenderer::begin_paragraph(const HVMarkupParagraph&, std::ostream&) {
    return HVErrC_ok;
}

int HVMarkupRenderer::end_paragraph(const HVMarkupParagraph&, std::ostream& out) {
    new_line(out);
    return HVErrC_ok;
}

int HVMarkupRenderer::render_text(const HVMarkupTextElement& text, std::ostream& out) {
    out << text.m_text;
    return HVErrC_ok;
}

// Bars around left-aligned cells, each column as wide as its widest cell.
int HVMarkupRenderer::render_table(const HVMarkupTable& table, std::ostream& out) {
    const std::vector<int> widths = column_widths(table);
    const bool header = table.has_header();
    // Row -1 stands for the header row. It is left out when no header cell has content, so a table
    // filled only through set_cell starts at row 0.
    for (int r = header ? -1 : 0; r < table.row_count(); ++r) {
        out << '|';
        for (int c = 0; c < table.column_count(); ++c) {
            const HVMarkupParagraph& content = (r < 0 ? table.header_cell(c) : table.cell(c, r))->m_paragraph;
            for (int i = 0; i < content.element_count(); ++i) {
                // The runs are written directly and not through render_paragraph, whose
                // end_paragraph would put a line feed inside the row.
                const int status = render_element(content.element(i), out);
                if (is_error(status)) return traced(status, HV_LOCATION);
            }
            // Pads up to the column width: with "Amount" above "5.00" the width is 6 and the cell
            // gets two spaces. The lower bound of 0 matters because a negative count turned into
            // size_t would ask for a huge string.
            out << std::string(static_cast<size_t>(std::max(0, widths[static_cast<size_t>(c)] - content.text_width())), ' ')
                << '|';
        }
        new_line(out);
    }
    return HVErrC_ok;
}

int HVMarkupRenderer::spare_hook(const HVMarkupElement&, std::ostream&) {
    return HVErrC_ok;
}

int HVMarkupRenderer::render_image(const HVMarkupImage& image, std::ostream& out) {
    out << image.m_imageName;
    return HVErrC_ok;
}

int HVMarkupRenderer::render_error(const HVErrDetails& detail, std::ostream& out) {
    // A page of its own, so an error can be shown even by a renderer that was given no page. It
    // lives until render_page returns and owns the paragraph added below.
    HVMarkupPage page(true);
    page.add(new HVMarkupParagraph(detail.message(1), 0, 0));
    const int status = render_page(page, out);
    return is_error(status) ? traced(status, HV_LOCATION) : status;
}

int HVMarkupRenderer::render(std::ostream& out) {
    // The walk works on a reference, so a missing page has to be turned into an error status
    // before this point.
    if (m_page == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "No page to render.");
    const int status = render_page(*m_page, out);
    return is_error(status) ? traced(status, HV_LOCATION) : status;
}

int HVMarkupRenderer::render_page(const HVMarkupPage& page, std::ostream& out) {
    try {
        int status = begin_page(page, out);
        if (is_error(status)) return traced(status, HV_LOCATION);
        for (int i = 0; i < page.m_body.size(); ++i) {
            const HVMarkupElement* element = page.m_body.at(i);
            // Empty slots are allowed in a body and write nothing.
            if (element == nullptr) continue;
            // Paragraphs must be picked out here, because render_element does not know them and
            // would return ok without writing anything.
            if (const auto* paragraph = dynamic_cast<const HVMarkupParagraph*>(element))
                status = render_paragraph(*paragraph, out);
            else
                status = render_element(element, out);
            if (is_error(status)) return traced(status, HV_LOCATION);
        }
        status = end_page(page, out);
        return is_error(status) ? traced(status, HV_LOCATION) : status;
    } catch (...) {
        // Exceptions pass through the same levels as error statuses, and each level hands its
        // location on here.
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVMarkupRenderer::render_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out) {
    try {
        int status = begin_paragraph(paragraph, out);
        if (is_error(status)) return traced(status, HV_LOCATION);
        for (int i = 0; i < paragraph.element_count(); ++i) {
            // An empty run slot is passed on as null, which render_element accepts.
            status = render_element(paragraph.element(i), out);
            if (is_error(status)) return traced(status, HV_LOCATION);
        }
        status = end_paragraph(paragraph, out);
        return is_error(status) ? traced(status, HV_LOCATION) : status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Chooses the writing operation by the run's dynamic type. Null or any other kind matches no
// branch, so nothing is written and the status stays ok.
int HVMarkupRenderer::render_element(const HVMarkupElement* element, std::ostream& out) {
    try {
        int status = HVErrC_ok;
        if (const auto* text = dynamic_cast<const HVMarkupTextElement*>(element))
            status = render_text(*text, out);
        else if (const auto* image = dynamic_cast<const HVMarkupImage*>(element))
            status = render_image(*image, out);
        else if (const auto* table = dynamic_cast<const HVMarkupTable*>(element))
            status = render_table(*table, out);
        return is_error(status) ? traced(status, HV_LOCATION) : status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
