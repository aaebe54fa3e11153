// The close wizard: changes saved or discarded, no transfer to a linked copy
// cut off, then the close.
#include "LibDatabase/qt/hvdbunloadqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvsetcursorqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Closes a database in three steps: step1 settles unsaved changes, step2 deals with linked copies
// that are still being synced, and step3 closes the database through the window. Questions and the
// sync timer come back through slots, so m_discarded and m_waitStart carry what later steps must
// know. The outcome is told by the signals unload_complete, unload_failed and unload_cancelled.
// Receivers must be connected before step1 is called, because it can emit a signal before it
// returns. The button texts below also serve as the answers the slots compare.
const char* const kSave = "Save";
const char* const kDiscard = "Discard";
const char* const kCancel = "Cancel#Escape";
const char* const kNo = "No#Escape#Shortcut:n";

// Returns a reference to one static value, which lets set_sync_check_ms write through it. The
// value is shared by all wizards, and a timer already started keeps its old interval.
int& sync_check_interval() {
    static int milliseconds = 1000;
    return milliseconds;
}

}  // namespace

// Takes charge of the wizard only on failure: the wizard is then deleted, along with the
// connections already made, and the caller must not use the pointer again. On success it still
// belongs to the caller or its parent.
int connect_wizard_targets(QObject* wizard, std::initializer_list<HVWizardTarget> targets) {
    for (const HVWizardTarget& target : targets) {
        if (is_error(target.target.connect(wizard, target.signal, target.type))) {
            delete wizard;
            return trace_error(HV_LOCATION);
        }
    }
    return HVErrC_ok;
}

const int HVDBUnloadQt::SyncWaitSeconds = 30;

int HVDBUnloadQt::sync_check_ms() { return sync_check_interval(); }

void HVDBUnloadQt::set_sync_check_ms(int ms) { sync_check_interval() = ms; }

// Only stores the settings and builds the page; the closing itself starts with step1.
HVDBUnloadQt::HVDBUnloadQt(HVDatabase* database, HVDBManagerQt* window, bool waitForSync)
    : HVWidgetQt(window),
      m_verticalLayout_2(nullptr),
      m_horizontalLayout(nullptr),
      m_mainFrame(nullptr),
      m_verticalLayout(nullptr),
      m_loadLabel(nullptr),
      m_database(database),
      m_window(window),
      m_waitForSync(waitForSync),
      m_discarded(false) {
    setup_ui();
    // Built as a page but never shown: it only asks in message boxes.
    hide();
}

HVDBUnloadQt::~HVDBUnloadQt() = default;

std::ostream& HVDBUnloadQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBUnloadQt", &out, indent);
    d.add("m_waitForSync", dump_text(m_waitForSync));
    d.add("m_discarded", dump_text(m_discarded));
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

void HVDBUnloadQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDBUnloadQt");
    resize(400, 300);
    m_verticalLayout_2 = new QVBoxLayout(this);
    m_verticalLayout_2->setObjectName("verticalLayout_2");
    m_verticalLayout_2->addItem(new QSpacerItem(20, 102, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_mainFrame = new QFrame(this);
    m_mainFrame->setObjectName("mainFrame");
    // The selector names the frame by its object name, so the two must stay the same. QLabel is
    // itself a QFrame, so a plain QFrame rule would draw the border around the label as well.
    m_mainFrame->setStyleSheet(
        "QFrame#mainFrame\n{\n    background: rgba(255,255,255,255);\n    border: 2px solid green;\n"
        "    border-radius: 5px;\n}");
    m_mainFrame->setFrameShape(QFrame::StyledPanel);
    m_mainFrame->setFrameShadow(QFrame::Raised);
    m_verticalLayout = new QVBoxLayout(m_mainFrame);
    m_verticalLayout->setObjectName("verticalLayout");
    m_loadLabel = new QLabel(m_mainFrame);
    m_loadLabel->setObjectName("loadLabel");
    m_verticalLayout->addWidget(m_loadLabel);
    m_horizontalLayout->addWidget(m_mainFrame);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout_2->addLayout(m_horizontalLayout);
    m_verticalLayout_2->addItem(new QSpacerItem(20, 102, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslate_ui();
}

void HVDBUnloadQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVDBUnloadQt", "Form"));
    m_loadLabel->setText(QCoreApplication::translate("HVDBUnloadQt", "Unloading"));
}

bool HVDBUnloadQt::stopped(int status) { return stopped_as(status, 2); }

// A save the disk or the file refused stops the unload and leaves the
// program running with the database open: the edits stay in the journal.
bool HVDBUnloadQt::save_stopped() { return stopped_as(save_database(), HVDBManagerQt::kRefusedSaveQuitSeverity); }

// Shows the status and returns false if the unload may go on. When it returns true, unload_failed
// has already been emitted, so callers just return and must not send another signal.
bool HVDBUnloadQt::stopped_as(int status, int quitSeverity) {
    if (display_error_status(status, quitSeverity) < 2) return false;
    emit unload_failed();
    return true;
}

// A failed save says in words what failed and what is kept.
int HVDBUnloadQt::save_for_close(HVDatabase& database) {
    const int status = database.save(true, true, true);
    if (!is_error(status)) return status;
    return trace_error(HV_LOCATION);
}

int HVDBUnloadQt::save_database() {
    return guarded_step([&] { return save_for_close(*m_database); }, HV_LOCATION);
}

// A box closed without a button keeps the database open, as Cancel does.
void HVDBUnloadQt::ask(const std::string& title, const std::string& text, const std::string& spec1,
                       const std::string& spec2, const std::string& spec3, void (HVDBUnloadQt::*answer)(string)) {
    if (!wizard_ask(this, answer, title, text, spec1, spec2, spec3, std::string(), m_window)) emit unload_cancelled();
}

void HVDBUnloadQt::step1() {
    // Both values are reset so that a run after a cancelled one does not inherit its discard or
    // its waiting time. An empty HVDate is not valid, which marks that the wait has not begun.
    m_discarded = false;
    m_waitStart = HVDate();
    if (!m_database || !m_database->is_loaded()) {
        // With nothing loaded there is nothing to save or sync, so the lock is released here and
        // the later steps are skipped.
        m_window->release_database_lock();
        emit unload_complete();
        return;
    }
    // An unchanged file needs no save but still goes through step2, since a linked copy may be
    // busy or behind.
    if (!m_database->changes()->changed_since_full_write()) {
        step2();
        return;
    }
    if (m_database->files()->auto_save()) {
        if (!save_stopped()) step2();
        return;
    }
    ask("Save", m_database->file_name() + " has changes and needs to be saved.", kSave, kDiscard, kCancel,
        &HVDBUnloadQt::save_chosen);
}

void HVDBUnloadQt::save_chosen(string answer) {
    if (answer == kSave) {
        bool saveStopped = false;
        {
            HVSetCursorQt waiting(Qt::WaitCursor);
            // Handles waiting events before the save blocks the thread, so the answered box can
            // leave the screen and the page can be repainted. The block around this ends the wait
            // cursor before step2, which may ask another question.
            QCoreApplication::processEvents();
            repaint();
            saveStopped = save_stopped();
        }
        if (!saveStopped) step2();
    } else if (answer == kDiscard) {
        // If the session files cannot be deleted, the unload stops here; m_discarded stays false
        // and the database stays open.
        if (stopped(guarded_step([&] { return m_database->session()->delete_session_files(std::string()); }, HV_LOCATION))) return;
        m_discarded = true;
        step2();
    } else if (answer == kCancel) {
        emit unload_cancelled();
    } else {
        step2();
    }
}

// A transfer in progress always counts. A copy that is merely behind counts only if the changes
// were not discarded, so after Discard it no longer holds up the close.
bool HVDBUnloadQt::sync_outstanding() const {
    return m_database->linked()->busy() || (!m_discarded && m_database->linked()->linked_copies_behind());
}

// False until step2 has started the clock, so the first check cannot time out. The limit itself
// does not count yet: the wait has to be longer than 30 seconds.
bool HVDBUnloadQt::waited_too_long() const {
    return m_waitStart.is_valid() && HVDate::now().duration_since(m_waitStart).greater_than_seconds(SyncWaitSeconds);
}

void HVDBUnloadQt::step2() {
    if (!sync_outstanding()) {
        step3();
        return;
    }
    // This method calls itself again through the timer until the sync is done or the time is up;
    // with the default interval that is about 30 checks, one a second. Without m_waitForSync the
    // user is asked at once.
    if (m_waitForSync && !waited_too_long()) {
        // The clock starts at the first check that finds a sync outstanding, not in step1, so time
        // spent on the save question or the save does not shorten the wait.
        if (!m_waitStart.is_valid()) m_waitStart = HVDate::now();
        // With this object as the receiver, Qt drops the pending call if the wizard is deleted
        // first.
        QTimer::singleShot(sync_check_ms(), this, &HVDBUnloadQt::step2);
        return;
    }
    ask("Sync In Progess", m_database->file_name() + " is being synced. Do you still want to quit?",
        "Yes#Default#Shortcut:y", kNo, std::string(), &HVDBUnloadQt::sync_chosen);
}

void HVDBUnloadQt::sync_chosen(string answer) {
    // Only No keeps the database open; another answer goes on to the close, even while a sync is
    // outstanding.
    if (answer == kNo) {
        emit unload_cancelled();
        return;
    }
    step3();
}

void HVDBUnloadQt::step3() {
    const int status = guarded_step([&] { return m_window->close_database(); }, HV_LOCATION);
    // For a serious error stopped has already emitted unload_failed, so returning here avoids a
    // second signal. A milder status that is still not HVErrC_ok passes this test and is reported
    // as failed below, so complete is sent only for a plain success.
    if (stopped(status)) return;
    if (status == HVErrC_ok)
        emit unload_complete();
    else
        emit unload_failed();
}
