#include "LibVezaz/qt/hvdprayertypewaitqt.h"

#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QWidget>

HVDPrayerTypeWaitQt::HVDPrayerTypeWaitQt(HVVezaz* database, int prayerTypeId, int personId, bool embed, const HVSlotQt& callback,
                                         QWidget* parent)
    : QObject(parent),
      m_database(database),
      m_prayerTypeId(prayerTypeId),
      m_personId(personId),
      m_embed(embed),
      m_callback(callback),
      m_parent(parent) {}

HVDPrayerTypeWaitQt::~HVDPrayerTypeWaitQt() = default;

void HVDPrayerTypeWaitQt::type_editor_closed(int result) {
    deleteLater();
    if (result != HVErrC_ok || m_database->prayer_mgr()->type_count() == 0) return;
    HVDEntryEditQt::show_step(
        [this] {
            return HVDEntryEditQt::edit_prayer(m_database, -1, m_prayerTypeId, m_personId, m_embed, m_callback,
                                               m_parent);
        },
        HV_LOCATION);
}
