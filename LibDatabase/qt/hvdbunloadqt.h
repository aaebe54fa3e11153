#ifndef HVDBUNLOADQT_H
#define HVDBUNLOADQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/hvmetatypesqt.h"
#include "LibGui/qt/hvwidgetqt.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBManagerQt;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The close wizard of a database window: makes sure the changes are saved or
// explicitly discarded and that no transfer to a linked copy is cut off, then
// has the window close the database. A hidden child of the window that asks
// its questions in message boxes; each run ends with one of its three signals.
class HVDBUnloadQt : public HVWidgetQt {
    Q_OBJECT

public:
    HVDBUnloadQt(HVDatabase* database, HVDBManagerQt* window, bool waitForSync);
    ~HVDBUnloadQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // How long a running sync is waited for before the user is asked.
    static const int SyncWaitSeconds;
    // How often a running sync is looked at (1000 ms); tests shorten it.
    static int sync_check_ms();
    static void set_sync_check_ms(int ms);

    HVDBUnloadQt(const HVDBUnloadQt&) = delete;
    HVDBUnloadQt& operator=(const HVDBUnloadQt&) = delete;

signals:
    void unload_complete();
    void unload_cancelled();
    void unload_failed();

public slots:
    void step1();
    void save_chosen(string answer);
    void step2();
    void sync_chosen(string answer);
    void step3();

private:
    void setup_ui();
    void retranslate_ui();
    // Shows a failing status; a step it stops ends the run with unload_failed().
    bool stopped(int status);
    int save_database();
    // A transfer under way, or changes still to reach a linked copy (not
    // after Discard: those changes are dropped).
    bool sync_outstanding() const;
    bool waited_too_long() const;

    QVBoxLayout* m_verticalLayout_2;
    QHBoxLayout* m_horizontalLayout;
    QFrame* m_mainFrame;
    QVBoxLayout* m_verticalLayout;
    QLabel* m_loadLabel;
    HVDatabase* m_database;
    HVDBManagerQt* m_window;
    bool m_waitForSync;
    // The changes since the last full write were discarded in this run.
    bool m_discarded;
    // When this run began to wait for a sync; not set while not waiting.
    HVDate m_waitStart;
};

#endif
