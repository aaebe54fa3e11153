#ifndef HVDBMANAGERQTIMPL_H
#define HVDBMANAGERQTIMPL_H

#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibDatabase/qt/hvdbclipboardqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"

#include <QTimer>

#include <string>

class HVDatabase;

// The frequent timer's interval: the only way from the timers to a pass.
const int kFrequentTimerMs = 1000;

// The private record of a database window.
class HVDBManagerQtImpl {
public:
    explicit HVDBManagerQtImpl(HVDatabase* database) : m_clipboard(database) {}

    HVDBClipboardQt m_clipboard;
    HVLockFile m_lock;
    bool m_suspended = false;
    bool m_passRunning = false;
    // The first pass after a load leaves its save and the check of every
    // record for after the first paint.
    bool m_holdFirstSave = false;
    bool m_saveAfterPaint = false;
    bool m_saveWhenQuiet = false;
    bool m_checkAfterPaint = false;
    // Runs the next slice of that check while it lasts.
    QTimer m_checkTimer;
    bool m_saveValidates = false;
    // Set while a load shows the window for the pass that redraws it; a
    // redraw clears it.
    bool m_redrawOwed = false;
    QTimer m_periodicTimer;
    QTimer m_frequentTimer;
    QTimer m_quietTimer;
    QTimer m_interactTimer;
    HVNotifyListQt m_notify;
    bool m_checkSpecs = true;
    bool m_specErrors = false;
    bool m_checkQueries = true;
    bool m_queryErrors = false;
    // The CSV-named file an export waits to write until the user confirms.
    std::string m_csvExportTarget;
};

// A status shown with display mode 2; true when the chain may go on.
inline bool shown_below_warning(int status) { return display_error_status(status, 2) < 2; }

#endif
