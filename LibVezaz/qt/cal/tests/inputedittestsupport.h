#ifndef INPUTEDITTESTSUPPORT_H
#define INPUTEDITTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidgetItem>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace inputedit {

using hvguitest::ModalAnswerer;
typedef std::function<void(HVDInputEditQt*)> Steps;

inline HVTableWidgetQt* table_of(QWidget* editor) { return editor->findChild<HVTableWidgetQt*>("table"); }

inline HVLineEditQt* cell_edit(QWidget* editor, int row) {
    return qobject_cast<HVLineEditQt*>(table_of(editor)->cellWidget(row, 0));
}

// The text shown in a cell, whether an item or a line edit.
inline std::string cell(QWidget* editor, int row, int column) { return table_of(editor)->cell_text(row, column); }

// The row whose header starts with the text, -1 when none.
inline int row_named(QWidget* editor, const std::string& start) {
    HVTableWidgetQt* table = table_of(editor);
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem* header = table->verticalHeaderItem(r);
        if (header && header->text().toStdString().rfind(start, 0) == 0) return r;
    }
    return -1;
}

// Types the text into a value cell as a user does: focus, select all, keys.
inline void type_into(HVLineEditQt* edit, const char* text) {
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    edit->selectAll();
    if (*text == '\0')
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// The button inside a cell of the values table.
inline QPushButton* cell_button(QWidget* editor, int row, int column) {
    QWidget* holder = table_of(editor)->cellWidget(row, column);
    return holder ? holder->findChild<QPushButton*>() : nullptr;
}

// An answer for the number prompt: checks what it offers, types the number and presses the button.
inline ModalAnswerer::Answer number_answer(const char* typed, const char* button, QString* label = nullptr,
                                           QString* offered = nullptr) {
    return [=](QWidget* prompt) {
        if (label) *label = prompt->findChild<QLabel*>("numberLabel")->text();
        auto* field = prompt->findChild<HVLineEditQt*>("numberField");
        if (offered) *offered = field->text();
        if (typed) {
            field->setFocus();
            field->clear();
            QTest::keyClicks(field, typed);
        }
        hvtypeedittest::click(hvtypeedittest::box_button(prompt, button));
    };
}

// An answer that presses the message box's numbered button (1 is the first spec).
inline ModalAnswerer::Answer box_answer(int number, QString* text = nullptr) {
    return [=](QWidget* box) {
        if (text) *text = box->findChild<QLabel*>("messageField") ? box->findChild<QLabel*>("messageField")->text()
                                                                  : QString();
        hvtypeedittest::click(hvguitest::box_button(box, number));
    };
}

// An answer for the choice list: types the units into its field and presses Ok.
inline ModalAnswerer::Answer units_answer(const char* units) {
    return [=](QWidget* box) {
        auto* field = box->findChild<HVLineEditQt*>("valueField");
        field->setFocus();
        QTest::keyClicks(field, units);
        hvtypeedittest::click(hvtypeedittest::box_button(box, "Ok"));
    };
}

// Every food's and exercise's stored serve, amounts and links, one text each, to
// compare before and after.
inline std::vector<std::string> inputs_dump(calworld::CalWorld& world, int except) {
    std::vector<std::string> states;
    HVCalMgr& manager = world.manager();
    for (const std::vector<int>* ids : {&world.food_ids(), &world.exercise_ids()})
        for (int id : *ids) {
            std::ostringstream out;
            const HVDInput* input = id != except ? manager.find_input(id) : nullptr;
            if (input == nullptr) continue;
            out << input->name() << "\n" << input->serving_size() << " " << input->serving_units() << "\n";
            for (int i = 0; i < input->target_entry_count(); ++i)
                if (const HVDInputTarget* entry = input->target_entry_at(i))
                    out << entry->target() << "=" << entry->amount() << "\n";
            for (int i = 0; i < input->link_count(); ++i)
                out << "link " << input->link_at(i)->id() << " " << input->link_at(i)->amount() << " "
                    << input->link_at(i)->units() << "\n";
            states.push_back(out.str());
        }
    return states;
}

// The first line in which two dumps differ, empty when they are the same.
inline std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        std::istringstream x(a[i]), y(b[i]);
        std::string lx, ly;
        while (std::getline(x, lx) && std::getline(y, ly))
            if (lx != ly) return lx + " | " + ly;
        return "input " + std::to_string(i);
    }
    return a.size() == b.size() ? std::string() : "count";
}

// Answers the dialogs that open, in order: the first answer is given the first
// dialog (the editor or the chooser), the others each a dialog above it; a
// dialog answered once is never answered again (a poll that meets the editor
// again between two of its prompts waits for the next one). Fails the test when
// a dialog is left unanswered or an answer unused.
class PromptAnswerer {
public:
    typedef ModalAnswerer::Answer Answer;
    explicit PromptAnswerer(std::vector<Answer> answers) : m_answers(std::move(answers)) {}
    void run(const std::function<void()>& call) {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] { answer_open_modal(); });
        poll.start();
        // A dialog that is never closed fails the test instead of holding the suite.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "Left open: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        giveUp.start(60000);
        call();
        poll.stop();
        EXPECT_EQ(m_used, m_answers.size()) << "answers left unused";
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "A modal widget is still open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    }
    std::vector<QString> titles;

private:
    void answer_open_modal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        // A dialog answered already may show again while the one it opened closes.
        for (const QPointer<QWidget>& answered : m_answered)
            if (answered == modal) return;
        if (m_used >= m_answers.size()) {
            ADD_FAILURE() << "A modal widget stayed open: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        titles.push_back(modal->windowTitle());
        // Out of the poll: an answer may open the next dialog, which the poll must see.
        m_answered.push_back(modal);
        const Answer answer = m_answers[m_used++];
        QTimer::singleShot(0, modal, [modal, answer] { answer(modal); });
    }

    std::vector<Answer> m_answers;
    size_t m_used = 0;
    std::vector<QPointer<QWidget>> m_answered;
};

// Runs the steps in the first dialog of the class once it has finished opening:
// connected when it shows, before its opening timer can have fired.
template <class Dialog>
class OpenWatcher : public QObject {
public:
    explicit OpenWatcher(const std::function<void(Dialog*)>& steps) : m_steps(steps) {
        qApp->installEventFilter(this);
    }
    ~OpenWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show && !m_seen ? qobject_cast<Dialog*>(object) : nullptr;
        if (dialog != nullptr) {
            m_seen = true;
            const std::function<void(Dialog*)> steps = m_steps;
            QObject::connect(dialog, &HVDialogQt::finish_opening100, dialog, [dialog, steps] { steps(dialog); },
                             Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(Dialog*)> m_steps;
    bool m_seen = false;
};

// How the editor is opened: the flags of HVDInputEditQt::open.
struct Opening {
    bool isNew = false;
    bool food = true;
    bool oneOff = false;
    bool showWeb = false;
    bool focusValues = false;
};

// The editor on the calorie world: opens it, runs the steps in it and answers
// the dialogs they open with the answers given.
class EditorTest : public ::testing::Test {
protected:
    explicit EditorTest(int days = 2) : m_settings("inputedit"), world(days) {
        caller.resize(900, 700);
        closed.setRange(-100, 1000000);
        closed.setValue(-99);
        caller.show();
    }

    HVCalMgr& manager() { return world.manager(); }

    // The status of open; result holds what finished_closing carried (-99 when it did not close).
    int run(int inputId, const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {},
            Opening how = Opening()) {
        // The steps start once the editor has finished opening (and redrawn itself).
        OpenWatcher<HVDInputEditQt> watcher(steps);
        // The editor itself is driven by the steps.
        std::vector<ModalAnswerer::Answer> answers{[](QWidget*) {}};
        answers.insert(answers.end(), more.begin(), more.end());
        PromptAnswerer answerer(answers);
        closed.setValue(-99);
        int status = HVErrC_ok;
        answerer.run([&] {
            status = HVDInputEditQt::open(&world.vezaz(), inputId, how.isNew, how.food, how.oneOff, how.showWeb,
                                          how.focusValues, &closed, "1setValue( int )", &caller);
        });
        titles = answerer.titles;
        hvtypeedittest::flush_deletes();
        hvguitest::deliver_answers();
        result = closed.value();
        return status;
    }

    hvguitest::WindowSettings m_settings;
    calworld::CalWorld world;
    QWidget caller;
    // Receives finished_closing through a slot named by text, as callers pass it.
    QSpinBox closed{&caller};
    std::vector<QString> titles;
    int result = -99;
};

}  // namespace inputedit

#endif
