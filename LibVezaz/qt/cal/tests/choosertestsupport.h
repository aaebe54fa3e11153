#ifndef CHOOSERTESTSUPPORT_H
#define CHOOSERTESTSUPPORT_H

#include "LibCore/error/hverrorcodes.h"
#include "LibComms/email/hvurlopener.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvdservesizeqt.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include <QElapsedTimer>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chooser {

using hvguitest::ModalAnswerer;
using inputedit::PromptAnswerer;

inline HVTreeWidgetQt* tree_of(QWidget* dialog, const char* name = "inputList") {
    return dialog->findChild<HVTreeWidgetQt*>(name);
}

// The row whose first column reads the text, at any depth; null when none.
inline QTreeWidgetItem* row_named(QTreeWidget* tree, const QString& text) {
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

// The tree as lines of its first column, children indented by two blanks.
inline std::vector<std::string> tree_lines(QTreeWidget* tree) {
    std::vector<std::string> lines;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        lines.push_back(std::string((*it)->parent() ? "  " : "") + (*it)->text(0).toStdString());
    return lines;
}

inline std::string selected_name(QTreeWidget* tree) {
    const QList<QTreeWidgetItem*> rows = tree->selectedItems();
    return rows.isEmpty() ? std::string() : rows.first()->text(0).toStdString();
}

// Whether the dialog has a button of that tool tip (the shortcut, on a line
// of its own, aside).
inline bool has_tip_button(QWidget* dialog, const QString& tip) {
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->toolTip().split('\n').first() == tip) return true;
    return false;
}

// Clicks the row as a user does.
inline void click_row(QTreeWidget* tree, QTreeWidgetItem* row) {
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
}

// Types into the field as a user does, replacing what it holds.
inline void type_text(QLineEdit* field, const QString& text) {
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// An answer for the chooser: clicks the row of that name.
inline ModalAnswerer::Answer choose(const char* name) {
    return [=](QWidget* dialog) { click_row(tree_of(dialog), row_named(tree_of(dialog), name)); };
}

// The URLs handed to the desktop while it lives.
class UrlRecorder : public HVUrlOpener {
public:
    UrlRecorder() : m_former(HVUrlOpener::install(this)) {}
    ~UrlRecorder() override { HVUrlOpener::install(m_former); }
    bool open_url(const QUrl& url) override {
        urls.push_back(url.toString().toStdString());
        return true;
    }
    std::vector<std::string> urls;

private:
    HVUrlOpener* m_former;
};

// The calorie world with a caller window whose spin box takes the result that
// finished_closing carries, and the process-wide food table, released at the end.
class ChooserTest : public ::testing::Test {
protected:
    ChooserTest() : m_settings("calchooser"), world(2) {
        caller.resize(900, 700);
        closed.setRange(-1000000, 1000000);
        caller.show();
    }
    ~ChooserTest() override {
        HVNuttab::release_instance();
        HVError::instance()->clear_details();
    }

    HVCalMgr& manager() { return world.manager(); }
    HVCalMgr& table() { return *HVNuttab::instance()->cal_mgr(); }

    // Loads the food table from the NUTTAB files beside the executable, or from
    // the CSV file, and waits for the loader.
    void load_table(const std::string& csv = std::string()) {
        HVNuttab* nuttab = HVNuttab::instance();
        ASSERT_EQ(nuttab->start_load(world.vezaz(), csv), HVErrC_ok);
        QElapsedTimer timer;
        timer.start();
        int status = nuttab->load_status();
        while (status == HVErrC_okNotFinished && timer.elapsed() < 20000) {
            QThread::msleep(5);
            status = nuttab->load_status();
        }
        ASSERT_EQ(status, HVErrC_ok);
    }
    int table_id(const std::string& extId) {
        const HVDInput* food = table().find_input_by_ext_id(extId);
        return food ? food->id() : -1;
    }

    // Runs the dialog that open() shows, its steps and the answers to what they
    // open; result holds what finished_closing carried (-99 when it did not close).
    template <class Dialog>
    int run(const std::function<int()>& open, const std::function<void(Dialog*)>& steps,
            const std::vector<ModalAnswerer::Answer>& more = {}) {
        inputedit::OpenWatcher<Dialog> watcher(steps);
        // The dialog itself is driven by the steps.
        std::vector<ModalAnswerer::Answer> answers{[](QWidget*) {}};
        answers.insert(answers.end(), more.begin(), more.end());
        PromptAnswerer answerer(answers);
        closed.setValue(-99);
        int status = HVErrC_ok;
        answerer.run([&] { status = open(); });
        titles = answerer.titles;
        hvtypeedittest::flush_deletes();
        hvguitest::deliver_answers();
        result = closed.value();
        return status;
    }

    struct Opening {
        bool food = true;
        bool planned = false;
        bool hidePlan = false;
        std::string category;
        std::string search;
        HVDInput* update = nullptr;
    };
    int run_chooser(const Opening& how, const std::function<void(HVDInputSelectQt*)>& steps,
                    const std::vector<ModalAnswerer::Answer>& more = {}) {
        return run<HVDInputSelectQt>(
            [&] {
                return HVDInputSelectQt::open(&world.vezaz(), how.food, how.planned, how.hidePlan, how.category,
                                              how.search, how.update, HVSlotQt(&closed, "1setValue( int )"),
                                              &caller);
            },
            steps, more);
    }
    int run_serve(double serving, const std::string& name, int units, double gravity,
                  const std::function<void(HVDServeSizeQt*)>& steps) {
        return run<HVDServeSizeQt>(
            [&] { return HVDServeSizeQt::open(serving, name, units, gravity, &closed, "1setValue( int )", &caller); },
            steps);
    }

    hvguitest::WindowSettings m_settings;
    calworld::CalWorld world;
    QWidget caller;
    QSpinBox closed{&caller};
    std::vector<QString> titles;
    int result = -99;
};

}  // namespace chooser

#endif
