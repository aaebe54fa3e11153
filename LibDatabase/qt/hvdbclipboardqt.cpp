// The clipboard of copied records a database window keeps.
#include "LibDatabase/qt/hvdbclipboardqt.h"

#include "LibCore/debug/hvdump.h"

HVDBClipboardQt::HVDBClipboardQt(HVDatabase* database) : HVDBClipboard(database) {}

HVDBClipboardQt::~HVDBClipboardQt() = default;

std::ostream& HVDBClipboardQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBClipboard", &out, indent);
    d.write_line("Base Class");
    return HVDBClipboard::dump(out, indent + 1);
}
