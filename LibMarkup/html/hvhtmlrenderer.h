#ifndef HVHTMLRENDERER_H
#define HVHTMLRENDERER_H

#include <string>

#include "LibMarkup/markup/hvmarkuprenderer.h"

// Writes a report page as a small standards-mode HTML document: headings,
// paragraphs with margins for indents, font tags for colours, bordered tables
// and image tags.
class HVHtmlRenderer : public HVMarkupRenderer {
public:
    explicit HVHtmlRenderer(const HVMarkupPage* page);
    ~HVHtmlRenderer() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int begin_page(const HVMarkupPage& page, std::ostream& out) override;
    int end_page(const HVMarkupPage& page, std::ostream& out) override;
    int begin_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out) override;
    int end_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out) override;
    int render_text(const HVMarkupTextElement& text, std::ostream& out) override;
    int render_table(const HVMarkupTable& table, std::ostream& out) override;
    int render_image(const HVMarkupImage& image, std::ostream& out) override;

    // The whole page as HTML text; whatever was written is the result.
    static std::string page_to_html(const HVMarkupPage& page);
    static int open_attributes(const HVMarkupElement& element, std::ostream& out);
    static int close_attributes(const HVMarkupElement& element, std::ostream& out);
    static std::string& escape_html(std::string& out, const std::string& text);
};

#endif
