// The wait for the first prayer type's editor, after which the new prayer opens.
#include "LibVezaz/qt/hvdprayertypewaitqt.h"

#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QWidget>

HVDPrayerTypeWaitQt::HVDPrayerTypeWaitQt(HVVezaz* database, int prayerTypeId, int personId, bool embed,
                                         const HVSlotQt& callback, QWidget* parent)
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
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    if (result != HVErrC_ok || prayers->type_count() == 0) return;
    // The caller could name no type before there was one: the type just made serves.
    const int typeId =
        prayers->find_prayer_type(m_prayerTypeId) != nullptr ? m_prayerTypeId : prayers->type_at(0)->id();
    HVDEntryEditQt::show_step(
        [this, typeId] {
            return HVDEntryEditQt::edit_prayer(m_database, -1, typeId, m_personId, m_embed, m_callback, m_parent);
        },
        HV_LOCATION);
}
