#ifndef WIZARDTESTSUPPORT_H
#define WIZARDTESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wizardtest {

using hvguitest::ModalAnswerer;

// Presses the box button that shows the text (the part of its spec before "#").
inline ModalAnswerer::Answer press(const std::string& text) {
    return [text](QWidget* modal) {
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text().toStdString() == text) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "No button " << text << " in " << modal->windowTitle().toStdString();
        modal->close();
    };
}

// Records the text of the modal box and then answers it.
inline ModalAnswerer::Answer read_and(std::vector<std::string>& texts, const ModalAnswerer::Answer& answer) {
    return [&texts, answer](QWidget* modal) {
        std::string shown;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->objectName() == "messageField") shown = label->text().toStdString();
        texts.push_back(shown);
        answer(modal);
    };
}

// The visible buttons of the box, in their order.
inline ModalAnswerer::Answer read_buttons(std::vector<std::string>& buttons, const ModalAnswerer::Answer& answer) {
    return [&buttons, answer](QWidget* modal) {
        for (int n = 1; n <= 4; ++n) {
            QPushButton* button = hvguitest::box_button(modal, n);
            if (button && button->isVisibleTo(modal)) buttons.push_back(button->text().toStdString());
        }
        answer(modal);
    };
}

// Lets the event loop run until the condition holds or five seconds pass.
template <class Condition>
bool run_until(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A closed panel goes at once, as it would in the program's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// Delivers what is still queued (late answers, deferred deletes).
inline void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every run of a wizard: the window of the tests, its database files in a
// folder of their own, error dialogs recorded instead of shown, and the
// terminal signals of the run in order ("complete <file>", "create <file>",
// "failed", "cancelled").
class WizardTest : public dbwintest::DBWindowTest {
protected:
    explicit WizardTest(const std::string& name) : DBWindowTest(name), m_window(new dbwintest::TestDBWindow()) {
        m_window->show();
    }
    // A file left open would leave its session behind for the next test
    // that opens a file of the same name.
    ~WizardTest() override {
        if (m_window) m_window->close_database();
    }

    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    std::string new_file(const std::string& name, int records = 2) {
        return dbwintest::make_database_file(m_folder, name, records);
    }
    static void add_recent(const std::string& path) { HVApplication::instance()->add_recent_file(path, 0); }

    void connect_run(HVDBLoadQt* wizard) {
        ASSERT_NE(nullptr, wizard);
        QObject::connect(wizard, &HVDBLoadQt::load_complete,
                         [this](string name) { m_ends.push_back("complete " + name); });
        QObject::connect(wizard, &HVDBLoadQt::do_create, [this](string name) { m_ends.push_back("create " + name); });
        QObject::connect(wizard, &HVDBLoadQt::load_failed, [this] { m_ends.push_back("failed"); });
        QObject::connect(wizard, &HVDBLoadQt::load_cancelled, [this] { m_ends.push_back("cancelled"); });
    }
    HVDBLoadQt* current_wizard() const { return m_window->findChild<HVDBLoadQt*>(); }

    // Starts the open wizard on the window and runs it to its end, answering
    // its questions in turn.
    void load(const std::string& name, ModalAnswerer& answers, const std::string& fallback = std::string(),
              bool createIfMissing = false, bool unloadFirst = true) {
        EXPECT_EQ(HVErrC_ok, HVDBLoadQt::start_load(m_window->db(), name, fallback, createIfMissing, unloadFirst,
                                                    m_window.get(), HVSlotQt(), HVSlotQt(), HVSlotQt(), HVSlotQt()));
        connect_run(current_wizard());
        answers.run([this] { run_until([this] { return !m_ends.empty() && !current_wizard(); }); });
    }
    void create(const std::string& name, ModalAnswerer& answers) {
        EXPECT_EQ(HVErrC_ok, HVDBLoadQt::start_create(m_window->db(), name, std::string(), false, m_window.get(),
                                                      HVSlotQt(), HVSlotQt(), HVSlotQt()));
        connect_run(current_wizard());
        answers.run([this] { run_until([this] { return !m_ends.empty() && !current_wizard(); }); });
    }
    void load(const std::string& name) {
        ModalAnswerer none;
        load(name, none);
    }

    // The run ended with exactly this signal and left no panel over the window.
    void expect_one_end(const std::string& end) {
        settle();
        EXPECT_EQ(std::vector<std::string>{end}, m_ends);
        EXPECT_EQ(nullptr, current_wizard());
    }

    bool loaded(const std::string& name) const {
        return m_window->db()->is_loaded() && m_window->db()->file_name() == name;
    }

    hvguitest::RecordedDialogs m_errors;
    std::unique_ptr<dbwintest::TestDBWindow> m_window;
    std::vector<std::string> m_ends;
};

// Holds a database file's lock as another instance of the program would.
class OtherInstance {
public:
    explicit OtherInstance(const std::string& file) { EXPECT_EQ(HVErrC_ok, m_lock.lock(file, false)); }

private:
    HVLockFile m_lock;
};

}  // namespace wizardtest

#endif
