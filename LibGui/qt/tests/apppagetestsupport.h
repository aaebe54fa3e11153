#ifndef APPPAGETESTSUPPORT_H
#define APPPAGETESTSUPPORT_H

#include "LibCore/application/hvhelp.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hvguitest {

// The about data the framework's own dialogs show.
struct AboutData {
    std::string logo = ":/LibGui/images/128/Harvolt.png";
    std::string email = "help@harvolt.example";
    std::string web = "https://www.harvolt.example/prayer";
};

// An application object with chosen about data, started from a folder of the
// test's own, so that its help folder is <folder>/Doc/.
class AboutAppQt : public HVApplicationQt {
public:
    AboutAppQt(const std::string& folder, const AboutData& about)
        : AboutAppQt(std::make_shared<Program>(folder + "/harvoltprayer"), about) {}
    int open_file(const std::string& /*path*/) override { return HVErrC_ok; }

private:
    // The command line, made before the application object that reads it.
    struct Program {
        explicit Program(std::string given) : path(std::move(given)) { argv[0] = &path[0]; }
        std::string path;
        char* argv[2] = {nullptr, nullptr};
    };
    AboutAppQt(std::shared_ptr<Program> program, const AboutData& about)
        : HVApplicationQt(1, program->argv, static_cast<HVQtApp*>(QCoreApplication::instance()), "HarvoltPrayer",
                          "Harvolt Prayer", ".hvprayer", "2.8.00", "HarvoltPrayer-2-8-00-7", "2026-12-15",
                          "Prayer notes kept safe", "Harvolt", "harvolt.example", "(c) Harvolt", "Authors",
                          about.logo, about.email, about.web, ""),
          m_program(std::move(program)) {}

    std::shared_ptr<Program> m_program;
};

// Every test of these groups: its own settings file, folder and about data.
class AboutTest : public ::testing::Test {
protected:
    explicit AboutTest(const AboutData& about = AboutData())
        : m_settings("about"), m_folder(hvtest::fresh_dir("aboutapp")), m_app(m_folder, about) {}
    WindowSettings m_settings;
    std::string m_folder;
    AboutAppQt m_app;
};

// A database window on a file of the given path (never read or written) that
// logs its refreshes after an edit and the times it was raised.
class FileWindow : public HVDBManagerQt {
public:
    explicit FileWindow(const std::string& path, std::vector<std::string>* log = nullptr)
        : FileWindow(std::unique_ptr<HVDatabase>(new HVDatabase("HarvoltTest")), path, log) {}
    int update_after_edit() override {
        if (m_log) m_log->push_back("update " + file_name());
        if (fail) return report_error(HVErrC_InvalidState, HV_LOCATION, "Recalculation failed.");
        return HVErrC_ok;
    }
    int raised = 0;
    // A severe report, which is thrown.
    bool fail = false;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) ++raised;
        return HVDBManagerQt::event(e);
    }

private:
    FileWindow(std::unique_ptr<HVDatabase> database, const std::string& path, std::vector<std::string>* log)
        : HVDBManagerQt(database.get()), m_database(std::move(database)), m_log(log) {
        m_database->files()->set_file_names(path);
    }
    std::unique_ptr<HVDatabase> m_database;
    std::vector<std::string>* m_log;
};

// The texts of a column of buttons, top to bottom; a separator line is "-".
inline std::vector<std::string> column_texts(const QWidget* column) {
    std::vector<std::string> texts;
    const QLayout* layout = column->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.push_back(button->text().toStdString());
        else if (auto* line = qobject_cast<QFrame*>(w))
            texts.push_back(line->frameShape() == QFrame::HLine ? "-" : "?");
    }
    return texts;
}

// The first button of that text below the widget; fails the test when none.
inline QPushButton* button_named(const QWidget* parent, const std::string& text) {
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text().toStdString() == text) return button;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// Records the pages the help viewer is asked for while it lives.
class RecordingHelpViewer {
public:
    RecordingHelpViewer() : m_former(HVHelp::set_viewer(&RecordingHelpViewer::record)) { pages().clear(); }
    ~RecordingHelpViewer() { HVHelp::set_viewer(m_former); }
    static std::vector<std::string>& pages() {
        static std::vector<std::string> shown;
        return shown;
    }

    RecordingHelpViewer(const RecordingHelpViewer&) = delete;
    RecordingHelpViewer& operator=(const RecordingHelpViewer&) = delete;

private:
    static int record(const std::string& pagePath, const std::string& /*homePath*/, QObject* /*parent*/) {
        pages().push_back(pagePath);
        return HVErrC_ok;
    }
    HVHelp::Viewer m_former;
};

}  // namespace hvguitest

#endif
