#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/hvapplicationqt.h"

HVDBManagerQt::HVDBManagerQt(HVDatabase* database, QWidget* parent)
    : HVMainWindowQt(parent), HVDBManager(database), m_id(-1), m_viewCount(-1) {
    if (HVApplicationQt::exists()) HVApplicationQt::instance()->register_window(this);
}

HVDBManagerQt::~HVDBManagerQt() {
    if (HVApplicationQt::exists()) HVApplicationQt::instance()->unregister_window(this);
}

std::ostream& HVDBManagerQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBManagerQt", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.write_line("Base Class");
    return HVMainWindowQt::dump(out, indent + 1);
}

// The change count seen last is remembered, so one change refreshes once.
bool HVDBManagerQt::needs_update() {
    HVDatabase* db = database();
    if (!db || !db->has_changes_since(m_viewCount, false)) return false;
    m_viewCount = db->max_change_count();
    return true;
}

int HVDBManagerQt::handle_url(const std::string& /*command*/, const std::string& /*rest*/,
                              const HVTagValue& /*query*/) {
    return HVErrC_ok;
}

// No recalculation or notification pass lives here yet: the change is shown
// by the window's next refresh.
int HVDBManagerQt::update_after_edit() {
    request_update();
    return HVErrC_ok;
}

void HVDBManagerQt::db_loaded(string /*fileName*/) {
    if (HVApplicationQt::exists()) HVApplicationQt::instance()->replay_pending_url();
}
