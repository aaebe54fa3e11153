// An image run of a report page.
#include "LibMarkup/markup/hvmarkupimage.h"

#include "LibCore/debug/hvdump.h"

// An image run carries a source name beside its style, starting from the current base style; a
// paragraph counts the bytes of that name as the run's width.
HVMarkupImage::HVMarkupImage(const std::string& name) : HVMarkupElement(true), m_imageName(name) {}

HVMarkupElement* HVMarkupImage::clone() const {
    return new HVMarkupImage(*this);
}

std::ostream& HVMarkupImage::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupImage", &out, indent);
    dump.add("m_imageName", m_imageName);
    dump.write_line("Base Class");
    HVMarkupElement::dump(out, indent + 1);
    return out;
}
