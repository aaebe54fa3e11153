// What scripts ask of the windows on the desktop: prompts as dialogs, links
// through the one URL function, and the question about scripts from elsewhere.
#include "LibDatabase/db/script/hvscripthooks.h"
#include "LibDatabase/qt/hvscripthooksqt.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;

// The search goes through all nested children and skips hidden buttons. The text must match
// exactly, and the result is null if no visible button has it, so callers check it before
// clicking.
QPushButton* button_named(QWidget* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

TEST(ScriptHooksQt, TheyAreInstalledWhileTheyLive) {
    // The earlier hooks are kept for comparison, because the destructor must put back what was
    // installed before and not simply clear it.
    HVScriptHooks* before = script_hooks();
    {
        HVScriptHooksQt hooks;
        EXPECT_EQ(script_hooks(), &hooks);
    }
    EXPECT_EQ(script_hooks(), before);
}

TEST(ScriptHooksQt, APromptAnswersWhatWasTypedAndNothingOnCancel) {
    HVScriptHooksQt hooks;
    ModalAnswerer answerer;
    answerer
        .then([](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            // With everything selected, the typed name replaces the preset "Tom" instead of being
            // added to it.
            field->selectAll();
            QTest::keyClicks(field, "Anna");
            QTest::keyClick(field, Qt::Key_Return);
        })
        .then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    std::string first, second;
    answerer.run([&] {
        // Both prompts run inside one answerer, and its answers are used in order: the first
        // prompt is typed into, the second gets Escape. Cancelling gives an empty text, not the
        // preset.
        first = hooks.prompt_text("Name", "Who?", "Tom");
        second = hooks.prompt_text("Name", "Who?", "Tom");
    });
    EXPECT_EQ(first, "Anna");
    EXPECT_EQ(second, "");
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Name", "Name"}));
}

TEST(ScriptHooksQt, AChoiceAnswersTheItemChosenAndTheCurrentOneOnCancel) {
    HVScriptHooksQt hooks;
    ModalAnswerer answerer;
    answerer
        .then([](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>();
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(2);
            QTest::keyClick(dialog, Qt::Key_Return);
        })
        .then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    std::string chosen, cancelled;
    answerer.run([&] {
        chosen = hooks.prompt_choice("Pick", "Which?", {"a", "b", "c"}, 0, false);
        // Escape gives the item that was current, here index 1 and so "b". A script cannot tell
        // this from a real choice, whereas a cancelled text prompt comes back empty.
        cancelled = hooks.prompt_choice("Pick", "Which?", {"a", "b", "c"}, 1, false);
    });
    EXPECT_EQ(chosen, "c");
    EXPECT_EQ(cancelled, "b");
}

// Scripts written elsewhere run only when the user says so; Escape keeps them held.
TEST(ScriptHooksQt, HeldScriptsRunOnlyWhenTheUserLetsThem) {
    HVScriptHooksQt hooks;
    QString asked;
    ModalAnswerer answerer;
    answerer
        .then([&asked](QWidget* box) {
            // Only the first box stores its message, so the text compared below is the one for two
            // scripts.
            if (auto* message = box->findChild<QLabel*>("messageField")) asked = message->text();
            QPushButton* allow = button_named(box, "Let Them Run");
            ASSERT_NE(allow, nullptr);
            QTest::mouseClick(allow, Qt::LeftButton);
        })
        .then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Both start as the opposite of what is expected, so an answer that was never set would fail
    // the checks.
    bool allowed = false, escaped = true;
    answerer.run([&] {
        allowed = hooks.allow_held_scripts(2);
        escaped = hooks.allow_held_scripts(1);
    });
    EXPECT_TRUE(allowed);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Scripts From Elsewhere", "Scripts From Elsewhere"}));
    EXPECT_EQ(asked.toStdString(),
              "This file holds 2 scripts written on another computer. A script can change or delete what the file "
              "holds. Let them run?");
}

TEST(ScriptHooksQt, ALinkGoesThroughTheOneUrlFunction) {
    HVScriptHooksQt hooks;
    // Stands in for the desktop while it lives and must exist before open_url() is called. The
    // address has to arrive unchanged, with its query part.
    hvguitest::UrlRecorder urls;
    hooks.open_url("https://example.org/a?b=1");
    EXPECT_EQ(urls.urls, std::vector<std::string>{"https://example.org/a?b=1"});
}

}  // namespace
