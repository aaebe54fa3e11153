#ifndef DBCMDTESTSUPPORT_H
#define DBCMDTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace dbcmdtest {

// Records the errors that reach the user, in place of the error dialog.
class ShownErrors {
public:
    ShownErrors() : m_former(set_error_presenter(&ShownErrors::record)) { texts().clear(); }
    ~ShownErrors() { set_error_presenter(m_former); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> list;
        return list;
    }

    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

private:
    static void record(const HVErrDetails& detail, int /*quitSeverity*/) { texts().push_back(detail.message(0)); }
    HVErrorPresenter m_former;
};

using hvguitest::ModalAnswerer;

// The first button of the widget with that text, or that tool tip.
inline QAbstractButton* button_with_text(QWidget* w, const QString& text) {
    for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// A tip that the bar follows with its shortcut counts.
inline QAbstractButton* button_with_tip(QWidget* w, const QString& tip) {
    for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
        if (button->toolTip().startsWith(tip)) return button;
    return nullptr;
}

// A message or question box: its title and text as "title|text".
inline std::string box_text(QWidget* box) {
    const QLabel* message = box->findChild<QLabel*>("messageField");
    return box->windowTitle().toStdString() + "|" + (message ? message->text().toStdString() : "?");
}

// Presses the numbered button of a box, remembering its "title|text".
inline ModalAnswerer::Answer press(int button, std::string* seen = nullptr) {
    return [button, seen](QWidget* box) {
        if (seen) *seen = box_text(box);
        QAbstractButton* pressed = hvguitest::box_button(box, button);
        ASSERT_NE(pressed, nullptr) << box_text(box);
        pressed->click();
    };
}

// Types the full path into the platform file dialog and takes it.
inline ModalAnswerer::Answer choose_file(const std::string& path, std::string* title = nullptr) {
    return [path, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (title) *title = dialog->windowTitle().toStdString();
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(QString::fromStdString(path));
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    };
}

// The texts of the database's notes, oldest first.
inline std::vector<std::string> note_texts(const HVDatabase& database) {
    std::vector<std::string> texts;
    for (int i = 0; i < database.queries_and_notes()->note_count(); ++i) texts.push_back(database.queries_and_notes()->note_at(i)->text());
    return texts;
}

// A test window that records what the application's notification steps were
// handed.
class CmdWindow : public dbwintest::TestDBWindow {
public:
    int open_notified(const HVIdList& ids) override {
        std::vector<int> numbers;
        for (const HVId& id : ids) numbers.push_back(id.m_id);
        opened.push_back(numbers);
        return failOpen ? report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", "The record is gone.") : HVErrC_ok;
    }
    int notification_action(const HVId& id) override {
        actions.push_back(id.m_id);
        return HVErrC_ok;
    }
    int update_display() override {
        ++redraws;
        return HVDBManagerQt::update_display();
    }

    std::vector<std::vector<int>> opened;
    std::vector<int> actions;
    bool failOpen = false;
    int redraws = 0;
};

// Each test its own file: a file's session outlives its window.
inline std::string test_file_name() {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".hvprayer";
}

// A window on an opened database with a notes bar placed in it.
class NotesTest : public dbwintest::DBWindowTest {
protected:
    explicit NotesTest(const std::string& name = "dbnotes") : DBWindowTest(name) {}

    void SetUp() override {
        window.reset(new CmdWindow());
        const std::string path = dbwintest::make_database_file(m_folder, test_file_name(), 3);
        ASSERT_TRUE(window->open_file(path)) << path;
        bar = new HVNotesToolbarQt(window.get());
        window->show();
    }

    // Adds the notes, then attaches the bar to the window and shows them.
    void attach(const std::vector<std::string>& notes) {
        for (const std::string& note : notes) ASSERT_FALSE(is_error(window->db()->queries_and_notes()->add_note(note)));
        ASSERT_EQ(window->set_notes_toolbar(bar), HVErrC_ok);
        ASSERT_EQ(bar->update_display(), HVErrC_ok);
    }

    std::string field_text() const { return bar->note_field()->text().toStdString(); }

    std::unique_ptr<CmdWindow> window;
    HVNotesToolbarQt* bar = nullptr;
};

}  // namespace dbcmdtest

#endif
