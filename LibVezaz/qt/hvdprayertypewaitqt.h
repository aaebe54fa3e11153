#ifndef HVDPRAYERTYPEWAITQT_H
#define HVDPRAYERTYPEWAITQT_H

#include "LibGui/qt/window/hvslotqt.h"

#include <QObject>

class HVVezaz;
class QWidget;

// Holds a new prayer's opener arguments while the editor of the first prayer
// type is open; the prayer opens only when that editor closes with Ok.
class HVDPrayerTypeWaitQt : public QObject {
    Q_OBJECT
public:
    HVDPrayerTypeWaitQt(HVVezaz* database, int prayerTypeId, int personId, bool embed, const HVSlotQt& callback,
                        QWidget* parent);
    ~HVDPrayerTypeWaitQt() override;

public slots:
    void type_editor_closed(int result);

private:
    HVVezaz* m_database;
    int m_prayerTypeId;
    int m_personId;
    bool m_embed;
    HVSlotQt m_callback;
    QWidget* m_parent;
};

#endif
