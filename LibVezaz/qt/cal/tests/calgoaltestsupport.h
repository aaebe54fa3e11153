#ifndef CALGOALTESTSUPPORT_H
#define CALGOALTESTSUPPORT_H

// What the target and meal dialogs' tests share: the calorie world, a caller
// window, the dialogs run through their open() with the dialogs they open
// answered in turn, and the user's ways of choosing, typing and pressing.
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/openingtestsupport.h"

#include <QComboBox>
#include <QFile>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace calgoal {

using hvguitest::ModalAnswerer;
using hvtypeedittest::box_button;
using hvtypeedittest::click;
using hvtypeedittest::tip_button;
using inputedit::type_into;
typedef std::function<void(QWidget*)> Steps;

// The steps run in the dialog once it has opened and redrawn itself; dialogs
// they open are answered by the answers that follow.
inline ModalAnswerer::Answer once_open(const Steps& steps) {
    return [steps](QWidget* modal) {
        auto* dialog = qobject_cast<HVDialogQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        hvguitest::after_opening(dialog, [dialog, steps] {
            QApplication::setActiveWindow(dialog);
            steps(dialog);
        });
    };
}

// The steps run at once in a dialog opened from the one under test.
inline ModalAnswerer::Answer inner(const Steps& steps) {
    return [steps](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        steps(modal);
    };
}

// Chooses the combo's entry with the keys, as a user does: Home or End for
// the ends, else the arrows; every entry passed on the way is chosen in turn.
inline void choose(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int wanted = combo->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString();
    QApplication::setActiveWindow(combo->window());
    combo->setFocus();
    if (wanted == 0)
        QTest::keyClick(combo, Qt::Key_Home);
    else if (wanted == combo->count() - 1)
        QTest::keyClick(combo, Qt::Key_End);
    while (combo->currentIndex() != wanted) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(combo->currentIndex(), before);
    }
    ASSERT_EQ(combo->currentText(), text);
}

inline std::vector<std::string> combo_texts(const QComboBox* combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

// Each row's text in the column, top to bottom.
inline std::vector<std::string> column_texts(const QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
}

inline QTreeWidgetItem* row_named(const QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    ADD_FAILURE() << "no row " << name.toStdString();
    return nullptr;
}

// Clicks the row as the user does.
inline void click_row(QTreeWidget* list, QTreeWidgetItem* row) {
    ASSERT_NE(row, nullptr);
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
}

inline void double_click_row(QTreeWidget* list, QTreeWidgetItem* row) {
    ASSERT_NE(row, nullptr);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Presses the button through its shortcut while the dialog is the active
// window; the shortcut's click comes a moment later, and the dialogs it opens
// are answered before it ends.
inline void shortcut(QWidget* dialog, QPushButton* button, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(button, nullptr);
    QApplication::setActiveWindow(dialog->window());
    QSignalSpy clicked(button, &QPushButton::clicked);
    QWidget* focus = dialog->window()->focusWidget();
    QTest::keyClick(focus ? focus : dialog, Qt::Key(key), modifiers);
    EXPECT_TRUE(clicked.count() == 1 || clicked.wait(30000));
}

// An answer for a message box: keeps its title and text, then presses its button.
inline ModalAnswerer::Answer message_answer(QString* text, int button = 1) {
    return inputedit::box_answer(button, text);
}

// The help page of the dialog's button box, when the calorie windows' manual
// holds it; else what is wrong.
inline std::string help_page(QWidget* dialog) {
    auto* box = dialog->findChild<HVButtonBoxQt*>("buttonBox");
    if (box == nullptr) return "no button box";
    const std::string page = box->manual();
    const QString path = QString(HV_TEST_DATA_DIR) + "/../../Doc/" + page.c_str();
    return QFile::exists(path) ? page : "not in the manual: " + page;
}

// The calorie world with a caller window, and the dialogs opened over it.
class GoalDialogTest : public ::testing::Test {
protected:
    explicit GoalDialogTest(const HVDate& now = calworld::default_now())
        : m_settings("calgoal"), world(2, now) {
        caller.resize(900, 700);
        caller.show();
    }

    HVCalMgr& manager() { return world.manager(); }
    HVVezaz* vezaz() { return &world.vezaz(); }

    // Runs the call (an open()), answering the dialogs it opens in turn; the
    // first answer gets the dialog under test.
    int run(const std::function<int()>& call, const std::vector<ModalAnswerer::Answer>& answers) {
        inputedit::PromptAnswerer answerer(answers);
        int status = HVErrC_ok;
        answerer.run([&] { status = call(); });
        titles = answerer.titles;
        hvtypeedittest::flush_deletes();
        hvguitest::deliver_answers();
        return status;
    }

    // Whether the opening failed: a failure reported as severe is thrown.
    bool fails(const std::function<int()>& open) {
        try {
            return is_error(run(open, {}));
        } catch (...) {
            return true;
        }
    }

    // A target that counts neither food nor exercise, such as a measured value.
    HVDCalTarget* add_measured_target(const std::string& name, int valueId) {
        HVDCalTarget* target = nullptr;
        EXPECT_EQ(manager().new_target(target), HVErrC_ok);
        target->set_name(name);
        target->set_value_id(valueId);
        target->set_scope(0);
        return target;
    }

    // The first text of every error the error dialog would have shown.
    static std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const HVErrDetails& detail : hvguitest::RecordedDialogs::shown()) texts.push_back(detail.message(0));
        return texts;
    }

    hvguitest::WindowSettings m_settings;
    calworld::CalWorld world;
    QWidget caller;
    hvguitest::RecordedDialogs errors;
    std::vector<QString> titles;
};

}  // namespace calgoal

#endif
