// The hand-over of a definition text to the user's own editor: the private
// file, its text back, failures.
#include "LibDatabase/qt/tests/defedittestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/fulldisktestsupport.h"

#include <QKeySequence>

#include <unistd.h>

using namespace defedittest;

namespace {

// Hands a text to edit_in_external_editor() for object 12 and checks the file, the command line
// and the text that comes back. A small script stands in for the editor: it records its arguments,
// the text and the file mode, and writes a prepared answer if it was given one. edit() keeps the
// status and the returned text apart, so a failure can be told from an empty result. Unless a test
// calls use_editor() first, no editor is set.
class ExternalEdit : public EditorTest {
protected:
    ExternalEdit() : database(file_database("plans.db")) {}
    // The edited text, "unchanged" when the edit left it alone; the status in status.
    std::string edit(const std::string& text) {
        // Preset to a marker, so a call that leaves the output alone differs from one that returns
        // an empty text.
        std::string out = "unchanged";
        status = HVDefEditQt::edit_in_external_editor(database.get(), 12, text, out);
        return out;
    }
    // Asks the tested class for the path with the same database and object id as edit(), so both
    // speak of the same file.
    std::string path() const { return HVDefEditQt::external_file_path(database.get(), 12); }
    std::unique_ptr<HVDatabase> database;
    FakeEditor fake;
    int status = -1;
};

}  // namespace

TEST(DefEditKeys, DashesBetweenKeyNamesBecomePlusSigns) {
    EXPECT_EQ("Ctrl+B", HVDefEditQt::key_sequence_text("Ctrl-B"));
    EXPECT_EQ("Ctrl+Shift+E", HVDefEditQt::key_sequence_text("Ctrl-Shift-E"));
    // The last dash is the key itself and stays: only dashes between names are replaced.
    EXPECT_EQ("Ctrl+-", HVDefEditQt::key_sequence_text("Ctrl+-"));
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_B), QKeySequence(QString::fromStdString(
                                                      HVDefEditQt::key_sequence_text("Ctrl-B"))));
}

TEST_F(ExternalEdit, TheFileIsNamedAfterTheDatabaseFileAndTheObject) {
    EXPECT_EQ(HVApplication::cache_dir() + "/plans.db.editSpec.12", path());
}

TEST_F(ExternalEdit, TheEditorGetsThePrivateFileAsLastArgumentAndItsTextComesBack) {
    use_editor(fake.command());
    fake.answer("Field: Title=A;\nCondition: From=B");
    // The missing line end is added on the way back only; the editor saw "old\ntext" exactly as
    // given.
    EXPECT_EQ("Field: Title=A;\nCondition: From=B\n", edit("old\ntext"));
    EXPECT_EQ(HVErrC_ok, status);
    EXPECT_EQ(path() + "\n", fake.args());
    EXPECT_EQ("old\ntext", fake.seen());
    // Only the owner may read or write the file while the editor has it.
    EXPECT_EQ("600\n", fake.mode());
    EXPECT_TRUE(edit_files_left().empty());
}

TEST_F(ExternalEdit, WhatTheFileHoldsBecomesLinesEndedByLineFeeds) {
    use_editor(fake.command());
    const struct {
        const char* answer;
        const char* expected;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"last line", "last line\n"},
        {"", ""},
        {"\n\n", "\n\n"},
        {"Ünïcode ‘quoted’\n", "Ünïcode ‘quoted’\n"},
    };
    for (const auto& c : cases) {
        fake.answer(c.answer);
        EXPECT_EQ(c.expected, edit("x")) << c.answer;
    }
}

TEST_F(ExternalEdit, AnEditorThatSavesNothingGivesTheTextBackWithAFinalLineEnd) {
    use_editor(fake.command());
    // No answer was prepared, so the file still holds the text handed over, and reading it back
    // adds the final line end.
    EXPECT_EQ("one\ntwo\n", edit("one\ntwo"));
}

TEST_F(ExternalEdit, TheEditorsExitCodeIsNotJudged) {
    use_editor(fake.command());
    fake.answer("saved\n");
    fake.exit_code(3);
    EXPECT_EQ("saved\n", edit("x"));
    EXPECT_EQ(HVErrC_ok, status);
}

TEST_F(ExternalEdit, AQuotedProgramPathWithBlanksIsOneWordBeforeItsOptions) {
    FakeEditor spaced("ed", "my ed");
    // The quotes keep the path with its blank together; the option stays a separate argument and
    // the file still comes last.
    use_editor("\"" + spaced.script + "\" -w");
    spaced.answer("done\n");
    EXPECT_EQ("done\n", edit("x"));
    EXPECT_EQ("-w\n" + path() + "\n", spaced.args());
}

TEST_F(ExternalEdit, AProgramThatCannotStartIsReportedAndChangesNothing) {
    use_editor("/nonexistent/editor -w");
    EXPECT_EQ("unchanged", edit("x"));
    ASSERT_TRUE(is_error(status));
    // The message names the program without its option, and the file already written is removed
    // again.
    EXPECT_EQ("Could not execute /nonexistent/editor", current_user_message());
    HVError::instance()->clear_details();
    EXPECT_TRUE(edit_files_left().empty());
}

TEST_F(ExternalEdit, AFileThatCannotBeMadeIsReportedAndTheEditorNeverRuns) {
    use_editor(fake.command());
    // A folder at that path stops the file from being created. It is empty, so rmdir() can clear
    // it away at the end.
    make_directory(path(), true);
    EXPECT_EQ("unchanged", edit("x"));
    ASSERT_TRUE(is_error(status));
    EXPECT_EQ("Could not create the file " + path(), current_user_message());
    HVError::instance()->clear_details();
    EXPECT_FALSE(fake.ran());
    ::rmdir(path().c_str());
}

TEST_F(ExternalEdit, AReadOnlyCacheFolderIsReported) {
    hvtest::UnprivilegedFolder folder;
    if (!folder.make("hvdefedit")) GTEST_SKIP() << folder.skip_reason();
    // Must be set before cache_dir() and path() are used and last to the end of the test, as the
    // expected message is built from the same setting.
    const hvtest::EnvironmentValue cache("XDG_CACHE_HOME", folder.path());
    use_editor(fake.command());
    make_directory(HVApplication::cache_dir(), true);
    ::chmod(HVApplication::cache_dir().c_str(), 0500);
    // A privileged user may write in spite of the folder's mode, so the edit runs in a child
    // process without those rights. What it changes in memory is lost to the parent, hence the
    // three lines sent back.
    const hvtest::ChildEnd end = folder.run([&](hvtest::ChildChannel& channel) {
        channel.send(edit("x"));
        channel.send(is_error(status) ? "failed" : "done");
        channel.send(current_user_message());
        return 0;
    });
    ::chmod(HVApplication::cache_dir().c_str(), 0700);
    ASSERT_EQ(0, end.exitCode) << end.describe();
    ASSERT_EQ(3u, end.lines.size()) << end.describe();
    EXPECT_EQ("unchanged", end.lines[0]);
    EXPECT_EQ("failed", end.lines[1]);
    EXPECT_EQ("Could not create the file " + path(), end.lines[2]);
}

TEST_F(ExternalEdit, AFileTheEditorRemovedIsReportedAndChangesNothing) {
    FakeEditor remover;
    // The loop leaves the last argument in the variable, which is the edited file, and deletes it.
    hvtest::write_file(remover.script, "#!/bin/sh\nfor a; do last=\"$a\"; done\nrm -f \"$last\"\n");
    use_editor(remover.script);
    EXPECT_EQ("unchanged", edit("x"));
    ASSERT_TRUE(is_error(status));
    EXPECT_EQ("Could not read the file " + path(), current_user_message());
    HVError::instance()->clear_details();
}

TEST_F(ExternalEdit, ALinkPlantedAtThePathIsNeverFollowed) {
    use_editor(fake.command());
    const std::string victim = fake.folder + "/victim";
    hvtest::write_file(victim, "keep me");
    // The folder must exist before a link can be placed in it.
    make_directory(HVApplication::cache_dir(), true);
    ASSERT_EQ(0, ::symlink(victim.c_str(), path().c_str()));
    fake.answer("new\n");
    EXPECT_EQ("new\n", edit("x"));
    // The edit went through with a file of its own in place of the link, so the link's target
    // keeps its text.
    EXPECT_EQ("keep me", hvtest::read_file(victim));
    EXPECT_TRUE(edit_files_left().empty());
}

TEST_F(ExternalEdit, WithoutAnEditorNothingRuns) {
    EXPECT_EQ("unchanged", edit("x"));
    // Having no editor set is not an error: the status is ok and the text is left alone.
    EXPECT_EQ(HVErrC_ok, status);
    EXPECT_FALSE(fake.ran());
}
