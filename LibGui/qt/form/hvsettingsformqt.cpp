// The base of the settings pages, which store nothing unless a page does.
#include "LibGui/qt/form/hvsettingsformqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

HVSettingsFormQt::HVSettingsFormQt(QWidget* parent) : HVDialogQt(parent, Qt::WindowFlags()), m_parent(parent) {}

HVSettingsFormQt::~HVSettingsFormQt() = default;

std::ostream& HVSettingsFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSettingsFormQt", &out, indent);
    return d.flush();
}

int HVSettingsFormQt::apply_settings() { return HVErrC_ok; }
