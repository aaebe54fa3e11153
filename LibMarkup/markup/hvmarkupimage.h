#ifndef HVMARKUPIMAGE_H
#define HVMARKUPIMAGE_H

#include "LibMarkup/markup/hvmarkupelement.h"

// An image run: a resource path or any source the viewer understands.
class HVMarkupImage : public HVMarkupElement {
public:
    explicit HVMarkupImage(const std::string& name);
    HVMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    std::string m_imageName;
};

#endif
