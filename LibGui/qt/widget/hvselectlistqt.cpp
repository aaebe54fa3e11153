// The pick list's check mode and its choices.
#include "LibGui/qt/widget/hvselectlistqt.h"

#include "LibCore/debug/hvdump.h"

// Puts a tree list into check mode and adds its choices, keeping the ticked ids in the inherited
// m_tickedIds.
HVSelectListQt::HVSelectListQt(QWidget* parent) : HVTreeWidgetQt(parent) {
    set_mode(2, 0);
    m_columnSpec.set_mode(1);
}

HVSelectListQt::~HVSelectListQt() {}

std::ostream& HVSelectListQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSelectListQt", &out, indent);
    d.write_line("Base Class");
    HVTreeWidgetQt::dump(out, indent + 1);
    return out;
}

void HVSelectListQt::add_choice(const HVId& id, const std::string& text, bool select) {
    setColumnCount(2);
    // m_tickedIds alone carries the tick; the false passed below is the same for every choice.
    if (select) m_tickedIds.add_unique_id(id.m_id, -1, -1);
    add_item_selected(id, false, std::string(), text);
}
