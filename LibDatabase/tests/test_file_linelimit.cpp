// The writer never writes a line the reader would refuse: a record whose
// text would make a line longer than a line of the database file may be is
// refused at its commit, its edit left open, and any write that would hold
// such a line writes nothing.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>

namespace {

using reltest::Attempt;

const std::size_t kMostLineBytes = std::size_t(8) << 20;

// A database in memory with one record, whose note is the given text.
struct NoteRecord {
    explicit NoteRecord(const std::string& note) {
        reltest::register_test_records();
        EXPECT_FALSE(reltest::attempt([&] { return database.create(std::string(), false); }).failed());
        id = hvtest::add_node(database, nullptr);
        database.find_object(id)->set_variable(reltest::kNoteTag, note, false);
    }
    Attempt write(std::string& text) {
        return reltest::attempt([&] { return database.file_format()->write_file_text(text, 0, false, std::string(), 0); });
    }

    HVDatabase database{reltest::kAppType};
    int id = -1;
};

// The bytes the note's line holds besides the note.
std::size_t note_line_overhead() {
    NoteRecord record("NOTE");
    std::string text;
    EXPECT_FALSE(record.write(text).failed());
    const std::size_t at = text.find("NOTE");
    const std::size_t begin = text.rfind('\n', at) + 1;
    return text.find('\n', at) - begin - 4;
}

struct LineCase {
    const char* name;
    // How much longer than a line may be the note's line is.
    std::size_t over;
};

class FileLineLimit : public ::testing::TestWithParam<LineCase> {};

TEST_P(FileLineLimit, AWriteHoldsNoLineTheReaderWouldRefuse) {
    hvtest::QuietErrors quiet;
    const std::size_t noteBytes = kMostLineBytes - note_line_overhead() + GetParam().over;
    NoteRecord record(std::string(noteBytes, 'x'));
    std::string text = "kept";
    const Attempt written = record.write(text);
    if (GetParam().over > 0) {
        EXPECT_TRUE(written.failed());
        EXPECT_EQ(written.message, "A line of record " + std::to_string(record.id) + " would be " +
                                       std::to_string(kMostLineBytes + GetParam().over) +
                                       " bytes long, more than the 8388608 bytes a line of a database file may "
                                       "hold: nothing was written.");
        EXPECT_EQ(text, "kept");
        return;
    }
    ASSERT_FALSE(written.failed()) << written.text();
    HVDatabase back(reltest::kAppType);
    std::istringstream in(text.substr(4));
    const Attempt read = reltest::attempt([&] { return back.file_format()->read_file(in, false, false); });
    ASSERT_FALSE(read.failed()) << read.text();
    EXPECT_EQ(reltest::note_of(*back.find_object(record.id)).size(), noteBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileLineLimit,
                         ::testing::Values(LineCase{"AsLongAsALineMayBe", 0}, LineCase{"OneByteLonger", 1},
                                           LineCase{"TwiceAsLong", kMostLineBytes}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A saved database of two records, open with its session.
class LineLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = hvtest::fresh_dir("File.LineLimit") + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        ASSERT_FALSE(reltest::make_database(m_file, 2, m_ids).failed());
        ASSERT_FALSE(reltest::open_database(m_database, m_file).failed());
        m_saved = hvtest::read_file(m_file);
    }

    std::string m_file;
    std::vector<int> m_ids;
    HVDatabase m_database{reltest::kAppType};
    std::string m_saved;
};

TEST_F(LineLimitTest, AnEditOverTheLimitIsRefusedAtItsCommitAndNeverWritten) {
    hvtest::QuietErrors quiet;
    const int id = m_ids[0];
    const std::string before = reltest::state_of(m_database);
    const Attempt committed = reltest::edit(m_database, id, std::string(kMostLineBytes, 'n'));
    ASSERT_TRUE(committed.failed());
    EXPECT_EQ(committed.code(), HVErrC_InvalidValue);
    EXPECT_EQ(committed.message.substr(0, 60), "This record's text is too long to be kept: a line of it woul");
    EXPECT_NE(committed.message.find("Shorten it or cancel the edit."), std::string::npos) << committed.message;
    // The edit stays open, to be shortened or cancelled; nothing reached the disk.
    EXPECT_TRUE(m_database.find_object(id)->is_locked());
    EXPECT_EQ(reltest::reopened_state(m_file), before);
    EXPECT_EQ(reltest::attempt([&] { return m_database.save(true, false, false); }).failed(), true);
    EXPECT_EQ(hvtest::read_file(m_file), m_saved);
    ASSERT_FALSE(reltest::attempt([&] { return m_database.cancel_edit(id); }).failed());
    EXPECT_EQ(reltest::state_of(m_database), before);
    // A shorter text is taken.
    ASSERT_FALSE(reltest::edit(m_database, id, std::string(1000, 's')).failed());
    EXPECT_EQ(reltest::reopened_state(m_file), reltest::state_of(m_database));
}

}  // namespace
