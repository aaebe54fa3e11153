// The named default styles that new elements copy.
#include "LibMarkup/markup/hvmarkupsettings.h"

#include "LibCore/debug/hvdump.h"
#include "LibMarkup/markup/hvmarkuppage.h"

namespace {
// Keeps the base and page styles by name, together with a pointer to the current one of each.
// Elements built with the default style reach this shared object and copy the current base through
// apply_current_base. The current pointers only refer to entries of the two lists, so they must be
// set again whenever a list is cleared.
const char* const kSystemDefault = "SystemDefault";
}

HVMarkupSettings::HVMarkupSettings() : _base(true), _current_base(nullptr), _page(true), _current_page(nullptr) {
    reset();
}

HVMarkupSettings::~HVMarkupSettings() = default;

void HVMarkupSettings::reset() {
    // Both pointers are dropped before the lists are emptied, so neither refers to a removed entry
    // in between.
    _current_base = nullptr;
    _current_page = nullptr;
    _base.clear();
    // Built without the default style: asking for it would call instance() while the constructor
    // of this very object may still be running.
    _base.add(new HVMarkupElement(false), kSystemDefault);
    _current_base = _base.array().at(0);
    _page.clear();
    _page.add(new HVMarkupPage(false), kSystemDefault);
    _current_page = _page.array().at(0);
}

void HVMarkupSettings::apply_current_base(HVMarkupElement& element) const {
    if (_current_base != nullptr) element.copy_style(*_current_base);
}

std::ostream& HVMarkupSettings::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupSettings", &out, indent);
    for (int i = 0; i < _base.array().size(); ++i)
        dump.add("_base", _base.key_at(i) + "=" + dump_of(*_base.array().at(i)), i);
    if (_current_base == nullptr) {
        dump.add("_current_base", "NULL");
    } else {
        dump.write_line("_current_base");
        _current_base->dump(out, indent + 1);
    }
    for (int i = 0; i < _page.array().size(); ++i) dump.add("_page", _page.key_at(i) + "=", i);
    if (_current_page == nullptr) {
        dump.add("_current_page", "NULL");
    } else {
        dump.write_line("_current_page");
        _current_page->dump(out, indent + 1);
    }
    return out;
}
