#ifndef HVDBUNLOADQT_H
#define HVDBUNLOADQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <QPointer>

#include <initializer_list>
#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBManagerQt;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A wizard's terminal signal and the caller's slot that takes it.
struct HVWizardTarget {
    const HVSlotQt& target;
    const char* signal;
    Qt::ConnectionType type;
};
// Connects each signal of the wizard to its target; when one cannot be
// connected the wizard is deleted and the failure traced.
int connect_wizard_targets(QObject* wizard, std::initializer_list<HVWizardTarget> targets);

// Asks a wizard's question in a modal question box; the pressed button's
// whole specification reaches the slot queued, after the box has closed.
// False when the box was closed without a button (nothing is sent then).
template <class Receiver, class Slot>
bool wizard_ask(Receiver* receiver, Slot slot, const std::string& title, const std::string& text,
                const std::string& spec1, const std::string& spec2, const std::string& spec3, const std::string& spec4,
                QWidget* parent) {
    HVIdList ids;
    ids.add_unique(HVId());
    QPointer<HVMessageBoxQt> box(new HVMessageBoxQt(ids, std::string(), title, text, std::string(), spec1, spec2, spec3,
                                                    spec4, HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion),
                                                    parent));
    QObject::connect(box.data(), &HVMessageBoxQt::sig_complete_id, receiver, slot, Qt::QueuedConnection);
    box->exec();
    // A parent deleted while the box was open took the box with it.
    if (!box) return false;
    const bool answered = !box->answer().empty();
    box->deleteLater();
    return answered;
}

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

    // The full save before a close. A failure leaves every committed edit in
    // the journal, which the close keeps for the next open; the user is told
    // why the save failed and that the edits are kept.
    static int save_for_close(HVDatabase& database);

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
    bool save_stopped();
    bool stopped_as(int status, int quitSeverity);
    int save_database();
    // A transfer under way, or changes still to reach a linked copy (not
    // after Discard: those changes are dropped).
    bool sync_outstanding() const;
    bool waited_too_long() const;
    void ask(const std::string& title, const std::string& text, const std::string& spec1, const std::string& spec2,
             const std::string& spec3, void (HVDBUnloadQt::*answer)(string));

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
