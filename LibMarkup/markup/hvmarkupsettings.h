#ifndef HVMARKUPSETTINGS_H
#define HVMARKUPSETTINGS_H

#include <iosfwd>
#include <string>

#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibCore/ptrarray/hvsingleton.h"

class HVMarkupElement;
class HVMarkupPage;

// The named default styles that elements built with the default style copy.
class HVMarkupSettings : public HVSingleton<HVMarkupSettings> {
public:
    HVMarkupSettings();
    ~HVMarkupSettings() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Back to one blank "SystemDefault" base style and page style, both current.
    void reset();
    void apply_current_base(HVMarkupElement& element) const;

    HVMarkupSettings(const HVMarkupSettings&) = delete;
    HVMarkupSettings& operator=(const HVMarkupSettings&) = delete;

    HVPtrArrayIndex<std::string, HVMarkupElement> _base;
    HVMarkupElement* _current_base;
    HVPtrArrayIndex<std::string, HVMarkupPage> _page;
    HVMarkupPage* _current_page;
};

#endif
