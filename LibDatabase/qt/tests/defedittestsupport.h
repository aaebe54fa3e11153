#ifndef DEFEDITTESTSUPPORT_H
#define DEFEDITTESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/qt/hvdefeditqt.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace defedittest {

// The "Editor" setting as the program's configuration file gives it; empty
// leaves it out. The store replaces the process-wide one while this lives.
class EditorSetting {
public:
    explicit EditorSetting(const std::string& command) {
        HVParam* store = new HVParam(1, m_argv, "prog", "1.0", "A program", "Maker", "Someone", "2-Dec-2023",
                                     "prog-1.0", "prog-1-0-3");
        HVParam::replace_instance(store);
        const std::string path = hvtest::fresh_dir("editorsetting") + "/prog.cfg";
        hvtest::write_file(path, command.empty() ? std::string() : "Editor=" + command + "\n");
        HVParamCmdLine cmdLine;
        cmdLine.add_help_modes();
        HVParamFile file(path, true);
        HVParamValueGroup mode("", "Edit", "");
        mode.add_value(HVParamValue("Editor", "The text editor.", &m_value, false));
        cmdLine.add_group(mode);
        file.add_group(mode);
        store->set_cmd_line(cmdLine);
        store->add_config_file(file);
        std::ostringstream out;
        if (store->parse(&out) != 0) throw std::runtime_error("settings: " + out.str());
    }
    ~EditorSetting() { HVParam::release_instance(); }
    EditorSetting(const EditorSetting&) = delete;
    EditorSetting& operator=(const EditorSetting&) = delete;

private:
    char m_program[5] = "prog";
    char* m_argv[2] = {m_program, nullptr};
    std::string m_value;
};

// A stand-in for the user's text editor: a shell script in a folder of its
// own that records its arguments, the file's permissions and what it was
// given, may wait while a "hold" file exists, then writes the prepared answer
// into its last argument (none: it saves nothing) and exits with the prepared
// code.
class FakeEditor {
public:
    explicit FakeEditor(const std::string& scriptName = "edit.sh", const std::string& sub = std::string())
        : folder(hvtest::fresh_dir("fakeeditor" + std::to_string(++s_made))) {
        std::string dir = folder;
        if (!sub.empty()) {
            dir += "/" + sub;
            QDir().mkpath(QString::fromStdString(dir));
        }
        script = dir + "/" + scriptName;
        hvtest::write_file(script,
                           "#!/bin/sh\n"
                           "d='" + folder + "'\n"
                           "for a; do last=\"$a\"; done\n"
                           "printf '%s\\n' \"$@\" > \"$d/args\"\n"
                           "stat -c %a \"$last\" > \"$d/mode\"\n"
                           "cat \"$last\" > \"$d/seen\"\n"
                           "n=0\n"
                           "while [ -f \"$d/hold\" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\n"
                           "[ -f \"$d/answer\" ] && cat \"$d/answer\" > \"$last\"\n"
                           "[ -f \"$d/code\" ] && exit $(cat \"$d/code\")\n"
                           "exit 0\n");
        ::chmod(script.c_str(), 0700);
    }
    // The command line of the "Editor" setting.
    std::string command() const { return script; }
    void answer(const std::string& text) const { hvtest::write_file(folder + "/answer", text); }
    void exit_code(int code) const { hvtest::write_file(folder + "/code", std::to_string(code)); }
    void hold() const { hvtest::write_file(folder + "/hold", "1"); }
    void release() const { ::unlink((folder + "/hold").c_str()); }
    std::string args() const { return hvtest::read_file(folder + "/args"); }
    std::string mode() const { return hvtest::read_file(folder + "/mode"); }
    std::string seen() const { return hvtest::read_file(folder + "/seen"); }
    bool ran() const { return file_exists(folder + "/args"); }

    std::string folder;
    std::string script;

private:
    inline static int s_made = 0;
};

// The names of the cache folder's entries that hold ".editSpec.".
inline std::vector<std::string> edit_files_left() {
    std::vector<std::string> left;
    const QStringList names = QDir(QString::fromStdString(HVApplication::cache_dir())).entryList(QDir::Files);
    for (const QString& name : names)
        if (name.contains(".editSpec.")) left.push_back(name.toStdString());
    return left;
}

// A database file of the given name in a folder of its own; its path. Each
// gets a new folder, so no session of an earlier test is replayed into it.
inline std::string database_file(const std::string& name) {
    static int made = 0;
    const std::string path = hvtest::fresh_dir("defeditdb" + std::to_string(++made)) + "/" + name;
    std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
    if (!source) throw std::runtime_error("no loaded database: " + hvtest::load_failure());
    std::ostringstream out;
    if (is_error(source->file_format()->write_file(out, 0, false, std::string())) || !hvtest::write_file(path, out.str()))
        throw std::runtime_error("no database file at " + path);
    return path;
}

inline std::unique_ptr<HVDatabase> open_database(const std::string& path) {
    std::unique_ptr<HVDatabase> database(new HVDatabase("HarvoltTest"));
    if (is_error(database->open(path, false, std::string(), true, true, false)))
        throw std::runtime_error("could not open " + path);
    return database;
}

inline std::unique_ptr<HVDatabase> file_database(const std::string& name) { return open_database(database_file(name)); }

// Adds a built spec of that name and text; its id.
inline int add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    spec->set_text(text);
    if (is_error(database.specs()->add_objectspec(spec))) throw std::runtime_error("could not add spec " + name);
    database.definitions()->resolve_spec(spec, nullptr);
    HVError::instance()->clear_details();
    return spec->id();
}

inline int add_query(HVDatabase& database, const std::string& name, const std::string& text) {
    HVQuery* query = database.new_query();
    query->set_name(name);
    query->set_text(text);
    if (is_error(database.queries_and_notes()->add_query(query))) throw std::runtime_error("could not add query " + name);
    return query->id();
}

// Every shown error detail, by its user text; the shown dialog never opens.
struct ShownErrors {
    ShownErrors() : m_former(set_error_presenter(&ShownErrors::record)) { texts().clear(); }
    ~ShownErrors() {
        set_error_presenter(m_former);
        HVError::instance()->clear_details();
    }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> shown;
        return shown;
    }
    static void record(const HVErrDetails& detail, int /*quitSeverity*/) { texts().push_back(detail.message(1)); }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

private:
    HVErrorPresenter m_former;
};

// The fixture of the editor tests: the program's application object, a
// private settings store without an editor unless a test installs one, and a
// recording error presenter.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() : app(), noEditor(new EditorSetting(std::string())) {}
    void use_editor(const std::string& command) {
        noEditor.reset();
        editor.reset(new EditorSetting(command));
    }
    hvguitest::TestAppQt app;
    hvtest::QuietErrors quiet;
    ShownErrors shown;
    std::unique_ptr<EditorSetting> noEditor;
    std::unique_ptr<EditorSetting> editor;
};

// The tool tips of the bar's buttons from the left, a stretch as "|".
inline std::vector<std::string> bar_buttons(QWidget* dialog) {
    std::vector<std::string> tips;
    auto* bar = dialog->findChild<HVButtonBoxQt*>("buttonBox");
    QLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        auto* button = qobject_cast<QPushButton*>(w);
        if (button == nullptr) continue;
        const std::string text = button->text().toStdString();
        tips.push_back(text.empty() ? button->toolTip().toStdString() : text);
    }
    return tips;
}

inline QPushButton* bar_button(QWidget* dialog, const std::string& tipStart) {
    for (QPushButton* button : dialog->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
        if (button->toolTip().toStdString().compare(0, tipStart.size(), tipStart) == 0 ||
            button->text().toStdString() == tipStart)
            return button;
    return nullptr;
}

inline void click(QWidget* dialog, const std::string& tipStart) {
    QPushButton* button = bar_button(dialog, tipStart);
    ASSERT_NE(nullptr, button) << tipStart;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types the key into the dialog; a shortcut clicks its button as an animated
// click, which ends a moment later: waits for the button's click when asked.
inline void press_shortcut(QWidget* dialog, Qt::Key key, const std::string& buttonTip) {
    QPushButton* button = buttonTip.empty() ? nullptr : bar_button(dialog, buttonTip);
    std::unique_ptr<QSignalSpy> clicked(button ? new QSignalSpy(button, &QPushButton::clicked) : nullptr);
    QApplication::setActiveWindow(dialog);
    QTest::keyClick(dialog, key, Qt::ControlModifier);
    if (clicked) {
        EXPECT_TRUE(clicked->count() == 1 || clicked->wait()) << buttonTip;
    }
}

// Replaces the text of a text box as typing would.
inline void type_text(QTextEdit* box, const std::string& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    box->insertPlainText(QString::fromStdString(text));
}

inline int cursor_line(QTextEdit* box) { return box->textCursor().blockNumber() + 1; }

inline bool build_box_shown(QWidget* dialog) { return dialog->findChild<QGroupBox*>("buildBox")->isVisible(); }

inline std::string build_text(QWidget* dialog) {
    return dialog->findChild<QTextBrowser*>("buildText")->toPlainText().toStdString();
}

// The modal widget, shown and active so that keys reach its shortcuts.
inline void activate(QWidget* modal) {
    QApplication::setActiveWindow(modal);
    modal->activateWindow();
}

// Shows the dialog as a window of its own, not modal, so that a test may
// wait for animated clicks and external programs while it is open.
inline void show_window(HVDialogQt* dialog) {
    dialog->set_delete_on_close(false);
    dialog->show_dialog();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    activate(dialog);
}

}  // namespace defedittest

#endif
