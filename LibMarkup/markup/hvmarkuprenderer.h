#ifndef HVMARKUPRENDERER_H
#define HVMARKUPRENDERER_H

#include <iosfwd>
#include <string>

class HVErrDetails;
class HVMarkupElement;
class HVMarkupImage;
class HVMarkupPage;
class HVMarkupParagraph;
class HVMarkupTable;
class HVMarkupTextElement;

// Walks a report page and writes it as plain text; subclasses replace the
// writing operations and keep the walk.
class HVMarkupRenderer {
public:
    // The page is not owned and must outlive the renderer.
    explicit HVMarkupRenderer(const HVMarkupPage* page);
    virtual ~HVMarkupRenderer();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int begin_page(const HVMarkupPage& page, std::ostream& out);
    virtual int end_page(const HVMarkupPage& page, std::ostream& out);
    virtual int begin_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out);
    virtual int end_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out);
    virtual int render_text(const HVMarkupTextElement& text, std::ostream& out);
    virtual int render_table(const HVMarkupTable& table, std::ostream& out);
    virtual int spare_hook(const HVMarkupElement& element, std::ostream& out);
    virtual int render_image(const HVMarkupImage& image, std::ostream& out);
    virtual int render_error(const HVErrDetails& detail, std::ostream& out);

    int render(std::ostream& out);
    int render_page(const HVMarkupPage& page, std::ostream& out);
    int render_paragraph(const HVMarkupParagraph& paragraph, std::ostream& out);
    int render_element(const HVMarkupElement* element, std::ostream& out);

    HVMarkupRenderer(const HVMarkupRenderer&) = delete;
    HVMarkupRenderer& operator=(const HVMarkupRenderer&) = delete;

protected:
    // One line feed, then the stream is flushed.
    static void new_line(std::ostream& out);
    // A failed step keeps its own status; the caller's location joins the detail.
    static int traced(int status, const std::string& location);

    const HVMarkupPage* m_page;
};

#endif
