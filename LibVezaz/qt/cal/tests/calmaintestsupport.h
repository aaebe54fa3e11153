#ifndef CALMAINTESTSUPPORT_H
#define CALMAINTESTSUPPORT_H

// The calorie main window over the calorie world saved as a ".hvnibbla" file of
// its own, opened as the open wizard opens it, with the program's application
// object, settings of the test's own, a fixed locale and the world's clock.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvdatabuffer.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "tests/support/hometestsupport.h"

#include <QApplication>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace calmain {

using hvguitest::ModalAnswerer;

// The window with its redraws counted.
class CountingCalMain : public HVCalMainQt {
public:
    explicit CountingCalMain(HVVezaz* vezaz) : HVCalMainQt(vezaz) {}
    int update_display() override {
        ++redraws;
        return HVCalMainQt::update_display();
    }
    // Whether the timed recalculation waits for a record being entered.
    bool deferred() const { return m_deferRecalculate; }
    // The user is at work in the window for the rest of the test: no timed
    // pass saves on its own or lifts the hold on a record being entered.
    void busy_user() {
        m_interactMs = 600000;
        note_interaction();
    }
    int redraws = 0;
};

// Notes the modal widget's title, runs the step while it shows, and closes it.
inline ModalAnswerer::Answer note_title(QString* title, const std::function<void()>& meanwhile = nullptr) {
    return [=](QWidget* modal) {
        *title = modal->windowTitle();
        if (meanwhile) meanwhile();
        modal->close();
    };
}

// Notes the dialog's title, runs the step while it shows, and presses its button
// of that text as a user does.
inline ModalAnswerer::Answer note_then_press(QString* title, const char* button,
                                             const std::function<void()>& meanwhile = nullptr) {
    return [=](QWidget* dialog) {
        *title = dialog->windowTitle();
        if (meanwhile) meanwhile();
        calrecord::press(dialog, button);
    };
}

// Notes a message box's title and text ("title|text") and presses its button.
inline ModalAnswerer::Answer note_box(std::string* seen, int button = 1) {
    return [=](QWidget* box) {
        const QLabel* message = box->findChild<QLabel*>("messageField");
        *seen = box->windowTitle().toStdString() + "|" + (message ? message->text().toStdString() : "?");
        hvguitest::box_button(box, button)->click();
    };
}

// Runs the dialog's own slot (its Ok or Cancel), noting its title.
inline ModalAnswerer::Answer press(const char* slot, QString* title = nullptr) {
    return [=](QWidget* dialog) {
        if (title) *title = dialog->windowTitle();
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, slot)) << slot;
    };
}

// The texts of the context menu that the step shows ("-" a separator); empty
// when it shows none.
inline std::vector<std::string> menu_texts(const std::function<void()>& step) {
    std::vector<std::string> entries;
    // Gone with the call when no menu ran its loop.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            menu->close();
        }
    });
    look.start(0);
    step();
    return entries;
}

// Types the path into Qt's file dialog and accepts it, noting its title.
inline ModalAnswerer::Answer choose_file(const std::string& path, QString* title = nullptr) {
    return [=](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr) << modal->windowTitle().toStdString();
        if (title) *title = chooser->windowTitle();
        // Typed whole, the path does not wait for the dialog's folder listing.
        auto* field = chooser->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString(path));
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// A shared data buffer that records what it was handed, while it is installed.
class RecordingBuffer : public HVDataBuffer {
public:
    RecordingBuffer() : m_former(HVDataBuffer::install(this)) {}
    ~RecordingBuffer() override { HVDataBuffer::install(m_former); }
    int export_database(HVDatabase& /*database*/, const std::string& bufferName) override {
        calls.push_back("export " + bufferName);
        return answer();
    }
    int import_database(HVDatabase& /*database*/, const std::string& bufferName, int mode) override {
        calls.push_back("import " + bufferName + " " + std::to_string(mode));
        return answer();
    }
    std::vector<std::string> calls;
    // The user error each exchange reports; none when empty.
    std::string failure;

    RecordingBuffer(const RecordingBuffer&) = delete;
    RecordingBuffer& operator=(const RecordingBuffer&) = delete;

private:
    int answer() const {
        return failure.empty() ? HVErrC_ok : report_user_error(HVErrC_FileWrite, "buffer:1", "%s", failure.c_str());
    }
    HVDataBuffer* m_former;
};

// Short month names that are not English, so that a day text read back in
// English would fail.
inline HVFixedLocaleSource dutch_months() {
    HVFixedLocaleSource source;
    source.set_month_names({"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
                           {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september",
                            "oktober", "november", "december"});
    return source;
}

// A day and hour of the calendar, months and days counted from 1.
struct Day {
    int year;
    int month;
    int day;
    int hour;
    HVDate date() const { return HVDate::from_fields(year, month - 1, day - 1, hour, 0, 0, 0, 0); }
};

class CalMainTest : public ::testing::Test {
protected:
    explicit CalMainTest(const HVFixedLocaleSource& locale = HVFixedLocaleSource())
        : m_settings("calmain"),
          m_locale(locale),
          world(3),
          m_folder(hvtest::fresh_dir("calmainfiles")),
          path(m_folder + "/Diary.hvnibbla"),
          vezaz(new HVVezaz(HVVezaz_AppType)) {
        std::ostringstream text;
        EXPECT_EQ(world.vezaz().file_format()->write_file(text, 0, false, std::string()), 0);
        dbwintest::forget_companions(path);
        EXPECT_TRUE(hvtest::write_file(path, text.str()));
        window.reset(new CountingCalMain(vezaz.get()));
    }
    ~CalMainTest() override {
        window.reset();
        HVError::instance()->clear_details();
    }

    // Opens the file, locked, as the open wizard does.
    void open_file() {
        ASSERT_EQ(window->lock_database_file(path, false), 0);
        ASSERT_EQ(vezaz->open(path, false, std::string(), true, vezaz->session()->has_session_file(path), false), 0);
        ASSERT_EQ(vezaz->update(0), 0);
    }
    HVCalMgr& manager() { return *vezaz->cal_mgr(); }
    HVDate day() { return manager().day_page().date(); }
    std::string day_shown() { return day().format("%d-%b-%Y %H:%M"); }
    QLineEdit* day_field() { return window->findChild<QLineEdit*>("dayField"); }
    void set_day(const Day& when) { ASSERT_EQ(manager().set_day(when.date()), 0); }

    hvguitest::TestAppQt m_app;
    hvguitest::WindowSettings m_settings;
    DateTestLocale m_locale;
    calworld::CalWorld world;
    std::string m_folder;
    std::string path;
    std::unique_ptr<HVVezaz> vezaz;
    std::unique_ptr<CountingCalMain> window;
};

// A named pipe the food-table loader waits on until the test writes into it.
class HeldFoodFile {
public:
    explicit HeldFoodFile(const std::string& folder) : m_path(folder + "/held.csv") {
        EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
    }
    ~HeldFoodFile() {
        if (HVNuttab::instance()->loader_running()) release();
    }
    HeldFoodFile(const HeldFoodFile&) = delete;
    HeldFoodFile& operator=(const HeldFoodFile&) = delete;
    const std::string& path() const { return m_path; }
    // Hands the loader its foods and waits until it has stopped.
    void release() {
        {
            std::ofstream writer(m_path, std::ios::binary);
            writer << "Category,Name,Serve Name,Serve Size,Serve Units,Protein\nFruit,Quince,one,100,g,1\n";
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return !HVNuttab::instance()->loader_running(); }, 20000));
    }

private:
    std::string m_path;
};

}  // namespace calmain

#endif
