// Damaged database files: a small file cut at every byte, with every byte
// changed, and with bad text put in. A file that cannot be read whole is
// refused with the line it failed at and never loaded in part.
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/reliabletestsupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using reltest::Attempt;

// The whole-file refusals, which name no line.
bool names_no_line(const std::string& message) {
    static const std::regex cutShort("The database text is cut short: it holds [0-9]+ of the [0-9]+ blocks its "
                                     "start names\\.");
    return message == "The file you are opening is not a database file." ||
           message == "Could not locate database information in DB file." || std::regex_match(message, cutShort);
}

bool names_a_line(const std::string& message) {
    static const std::regex line("[Ll]ine [0-9]+");
    return std::regex_search(message, line);
}

// The text read as a complete file by a new database: the state read, or
// "refused: <message>".
std::string read_text(const std::string& text) {
    reltest::register_test_records();
    HVDatabase database(reltest::kAppType);
    std::istringstream in(text);
    const Attempt read = reltest::attempt([&] { return database.file_format()->read_file(in, false, false); });
    return read.failed() ? "refused: " + read.message : reltest::state_of(database);
}

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        hvtest::QuietErrors quiet;
        m_file = hvtest::fresh_dir("Reliable.Damaged") + "/prayers.hvdb";
        std::vector<int> ids;
        const Attempt made = reltest::make_database(m_file, 3, ids);
        ASSERT_FALSE(made.failed()) << made.text();
        m_text = hvtest::read_file(m_file);
        m_state = read_text(m_text);
    }

    // The text with the first "find" replaced by "put".
    std::string changed(const std::string& find, const std::string& put) const {
        std::string text = m_text;
        const size_t at = text.find(find);
        EXPECT_NE(std::string::npos, at) << find;
        if (at != std::string::npos) text.replace(at, find.size(), put);
        return text;
    }

    // The number of the line the offset lies on.
    int line_of(size_t offset) const {
        return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<long>(offset), '\n'));
    }

    // The first record's block, from its "@O:" line to its closing line.
    std::string first_record_block() const {
        const size_t header = m_text.find("\n@O:\n");
        const size_t start = m_text.find("\n@O:\n", header + 1);
        const size_t next = m_text.find("\n@O:\n", start + 1);
        return m_text.substr(start + 1, (next == std::string::npos ? m_text.size() - 1 : next) - start);
    }

    std::string m_file;
    std::string m_text;
    std::string m_state;
};

TEST_F(DamagedFile, ACutFileIsRefusedWithItsLineOrReadsWhole) {
    hvtest::QuietErrors quiet;
    ASSERT_NE(0u, m_state.find("refused: ")) << m_state;
    for (size_t cut = 0; cut < m_text.size(); ++cut) {
        const std::string state = read_text(m_text.substr(0, cut));
        if (state.compare(0, 9, "refused: ") == 0) {
            const std::string message = state.substr(9);
            EXPECT_TRUE(names_a_line(message) || names_no_line(message)) << "cut at " << cut << ": " << message;
            continue;
        }
        // A complete file names its count of blocks: a cut just after a
        // record's block is refused, so only the last line end may be missing.
        EXPECT_EQ(cut, m_text.size() - 1) << "cut at " << cut << " read as " << state;
        EXPECT_EQ(state, m_state) << "cut at " << cut;
    }
}

TEST_F(DamagedFile, ChangedBytesNeverBreakTheReader) {
    hvtest::QuietErrors quiet;
    for (size_t at = 0; at < m_text.size(); ++at)
        for (unsigned char mask : {0x01, 0x80}) {
            std::string text = m_text;
            text[at] = static_cast<char>(static_cast<unsigned char>(text[at]) ^ mask);
            const std::string state = read_text(text);
            if (state.compare(0, 9, "refused: ") == 0) {
                EXPECT_GT(state.size(), 9u) << "changed at " << at;
            }
        }
}

struct BadText {
    const char* name;
    // What replaces the first record's note "v0".
    std::string note;
    // The refusal, "%d" standing for the note's line.
    const char* refusal;
};

class BadValue : public DamagedFile, public ::testing::WithParamInterface<BadText> {};

TEST_P(BadValue, IsRefusedWithItsLine) {
    hvtest::QuietErrors quiet;
    const std::string state = read_text(changed("v0", GetParam().note));
    std::string refusal = GetParam().refusal;
    refusal.replace(refusal.find("%d"), 2, std::to_string(line_of(m_text.find("v0"))));
    EXPECT_EQ("refused: " + refusal, state.substr(0, 200));
}

INSTANTIATE_TEST_SUITE_P(Reliable, BadValue,
                         ::testing::Values(BadText{"InvalidUtf8", "v\xc3\x28\xff",
                                                   "Line %d of the database text is not valid UTF-8."},
                                           BadText{"TenMegabyteLine", std::string(10 * 1024 * 1024, 'x'),
                                                   "Line %d of the database text is longer than 8388608 bytes."}),
                         [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

TEST_F(DamagedFile, AnUnknownVersionIsRefused) {
    hvtest::QuietErrors quiet;
    EXPECT_EQ("refused: Does not handle database version 1 (max version handled is 0)",
              read_text(changed("!Version!0", "!Version!1")));
}

TEST_F(DamagedFile, ADuplicateRecordIdIsRefusedWithItsLine) {
    hvtest::QuietErrors quiet;
    const std::string block = first_record_block();
    std::smatch id;
    ASSERT_TRUE(std::regex_search(block, id, std::regex("\n!([A-Za-z]+\\+)?I!([0-9]+)\n"))) << block;
    EXPECT_EQ("refused: Record id " + id[2].str() +
                  " is in the database text twice (again at line " + std::to_string(line_of(m_text.size())) + ").",
              read_text(m_text + block));
}

// Loading goes through the same reader: a refused file leaves the database
// unloaded, with the user told which file holds invalid data.
TEST_F(DamagedFile, ARefusedFileIsNotLoaded) {
    hvtest::QuietErrors quiet;
    ASSERT_TRUE(hvtest::write_file(m_file, m_text.substr(0, m_text.size() - 3)));
    HVDatabase database(reltest::kAppType);
    const Attempt opened = reltest::open_database(database, m_file);
    EXPECT_TRUE(opened.failed()) << opened.text();
    EXPECT_TRUE(names_a_line(opened.message)) << opened.message;
    EXPECT_FALSE(database.is_loaded());
}

using namespace std::string_literals;

// A note that another program left NUL bytes in opens: it reads without them,
// the rest of its line kept, and the other records as they were.
TEST_F(DamagedFile, ANoteWithNulBytesOpensWithoutThem) {
    const std::pair<std::string, std::string> notes[] = {
        {"a NUL\0 in it"s, "a NUL in it"}, {"\0at the start"s, "at the start"}, {"at the end\0"s, "at the end"},
        {"two\0\0in a row"s, "twoin a row"}, {"\0"s, ""}};
    for (const auto& note : notes) {
        ASSERT_TRUE(hvtest::write_file(m_file, changed("v0", note.first)));
        HVDatabase database(reltest::kAppType);
        const Attempt opened = reltest::open_database(database, m_file);
        ASSERT_FALSE(opened.failed()) << note.second << ": " << opened.text();
        std::string state = m_state;
        state.replace(state.find("v0"), 2, note.second);
        EXPECT_EQ(reltest::state_of(database), state);
        EXPECT_EQ(database.unload(), HVErrC_ok);
    }
}

// The program's own writer leaves a NUL byte out of a value: a note set with
// one is saved without it and opens again as saved.
TEST(ReliableNul, ANoteSetWithNulBytesIsSavedWithoutThemAndOpensAgain) {
    hvtest::QuietErrors quiet;
    const std::string file = hvtest::fresh_dir("Reliable.Nul") + "/prayers.hvdb";
    std::vector<int> ids;
    ASSERT_FALSE(reltest::make_database(file, 2, ids).failed());
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, file).failed());
        ASSERT_FALSE(reltest::edit(database, ids[0], "a NUL\0 in it"s).failed());
        const Attempt saved = reltest::attempt([&] { return database.save(true, false, false); });
        ASSERT_FALSE(saved.failed()) << saved.text();
        EXPECT_EQ(database.unload(), HVErrC_ok);
    }
    EXPECT_EQ(hvtest::read_file(file).find('\0'), std::string::npos);
    EXPECT_EQ(reltest::reopened_state(file),
              std::to_string(ids[0]) + "=a NUL in it|" + std::to_string(ids[1]) + "=v0");
}

}  // namespace
