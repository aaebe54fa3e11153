#ifndef HVDBMANAGERQTIMPL_H
#define HVDBMANAGERQTIMPL_H

#include "LibDatabase/db/hvlockfile.h"
#include "LibDatabase/qt/hvdbclipboardqt.h"
#include "LibGui/qt/hvnotifylistqt.h"

#include <QTimer>

class HVDatabase;

// The private record of a database window.
class HVDBManagerQtImpl {
public:
    explicit HVDBManagerQtImpl(HVDatabase* database) : m_clipboard(database) {}

    HVDBClipboardQt m_clipboard;
    HVLockFile m_lock;
    bool m_suspended = false;
    bool m_passRunning = false;
    QTimer m_periodicTimer;
    QTimer m_frequentTimer;
    QTimer m_quietTimer;
    QTimer m_interactTimer;
    HVNotifyListQt m_notify;
    bool m_checkSpecs = true;
    bool m_specErrors = false;
    bool m_checkQueries = true;
    bool m_queryErrors = false;
};

#endif
