#ifndef HVDPERSONPICKWAITQT_H
#define HVDPERSONPICKWAITQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>

// Waits for the new-person editor that a pick went straight to, and reports
// the person made there as the pick; a cancelled editor reports nothing.
// Deletes itself once the editor has closed.
class HVDPersonPickWaitQt : public QObject {
    Q_OBJECT
public:
    HVDPersonPickWaitQt();
    ~HVDPersonPickWaitQt() override;

signals:
    void person_selected(HVId id);

public slots:
    void editor_closed();
};

#endif
