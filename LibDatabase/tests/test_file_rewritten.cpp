// A database file loaded and written again keeps what it held: the same file
// with line feeds, with carriage returns before them and with a NUL byte in one
// line gives, after the load, the records, their variables' values and
// definitions and the written text kept beside it. The file holds escapes in
// values, tags and fields that no class reads (kept and written back), dates
// with microseconds, zones, fields to carry, seconds and the end of time, ids
// with leading zeros and junk, variables with a blank for '#', a tag twice in
// a record, a record no spec fits, references, expressions, a prompt and a
// tombstone.
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The line number of each code location in the text left out: it moves with
// every edit of the file named.
std::string without_line_numbers(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line); out += line + '\n') {
        const std::size_t colon = line.rfind(".cpp:");
        if (colon != std::string::npos && line.find_first_not_of("0123456789", colon + 5) == std::string::npos)
            line.replace(colon + 5, std::string::npos, "<line>");
    }
    return out;
}

// Each record's dump (its variables with their definitions) in table order;
// the database's own names the run's folders.
std::string described(const HVDatabase& database) {
    std::ostringstream out;
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        const HVDBObject* record = database.object_at(slot);
        if (record != nullptr && record != &database) record->dump(out, 0);
    }
    return without_line_numbers(out.str());
}

std::string loaded_and_written(const std::string& path) {
    HVDatabase database("HarvoltTest");
    if (database.open(path, false, std::string(), false, true, true) != HVErrC_ok) return "not loaded\n";
    std::string text;
    EXPECT_EQ(database.file_format()->write_file_text(text, 0, false, std::string(), 0), HVErrC_ok);
    const std::string got = "== loaded\n" + described(database) + "== written\n" + text;
    EXPECT_EQ(database.unload(), HVErrC_ok);
    return got;
}

TEST(FileRewritten, LoadedAndWrittenFilesMatchTheirKeptTexts) {
    const std::string file = hvtest::read_file(HV_TEST_DATA("file/rewritten.hvdb"));
    // A NUL byte is dropped from its line, whose rest is read.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"line feeds", file},
        {"carriage returns", replaced(file, "\n", "\r\n")},
        {"a NUL byte", replaced(file, "second wins", std::string("second\0 wins", 12))},
    };
    const std::string kept = hvtest::read_file(HV_TEST_DATA("file/rewritten.golden"));
    // Every stamp of the run takes the same time, so the written texts are fixed.
    HVFixedClock clock(1765000000LL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = hvtest::fresh_dir("rewritten_" + std::to_string(&c - cases)) + "/kept.hvdb";
        ASSERT_TRUE(hvtest::write_file(path, c.text));
        EXPECT_EQ(loaded_and_written(path), kept);
    }
}

}  // namespace
