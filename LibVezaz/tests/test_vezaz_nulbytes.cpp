// A prayer file that another program left NUL bytes in opens as the file
// without them: its records, their typed fields and nested blocks alike. The
// program itself writes no NUL byte.
#include "LibVezaz/tests/vezaztestsupport.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vezaznulbytes {

// The text read as a whole prayer file, written again; or the refusal.
std::string read_and_written(const std::string& text) {
    const HVVezaz maker{std::string()};
    const std::unique_ptr<HVDatabase> database(maker.create_empty(std::string()));
    auto& vezaz = static_cast<HVVezaz&>(*database);
    std::string written;
    const std::string refusal = hvtest::thrown_message([&] {
        if (vztest::read_file_into(vezaz, text) == HVErrC_ok) written = vztest::written_file(vezaz);
    });
    HVError::instance()->clear_details();
    return refusal.empty() ? written : "refused: " + refusal;
}

TEST(VezazNulBytes, AFileWithANulByteReadsAsTheFileWithoutIt) {
    hvtest::QuietErrors quiet;
    const std::string file = hvtest::read_file(HV_TEST_DATA("vezaz/loaded_v15.hvprayer"));
    const std::string expected = read_and_written(file);
    ASSERT_NE(expected.rfind("refused: ", 0), 0u) << expected;
    // Every few bytes after the first line: in tags, values, ids, class names and
    // the lines that open and close blocks.
    for (std::size_t at = file.find('\n') + 1; at < file.size(); at += 17) {
        // A byte put inside a character leaves no UTF-8 text.
        if ((static_cast<unsigned char>(file[at]) & 0xC0) == 0x80) continue;
        ASSERT_EQ(read_and_written(file.substr(0, at) + '\0' + file.substr(at)), expected) << "at " << at;
    }
}

using namespace std::string_literals;

// A prayer's summary and text set with NUL bytes are written without them, and
// read back so.
TEST(VezazNulBytes, AnEntrySetWithNulBytesIsWrittenWithoutThem) {
    const std::string file = hvtest::read_file(HV_TEST_DATA("vezaz/loaded_v15.hvprayer"));
    const HVVezaz maker{std::string()};
    const std::unique_ptr<HVDatabase> database(maker.create_empty(std::string()));
    auto& vezaz = static_cast<HVVezaz&>(*database);
    ASSERT_EQ(vztest::read_file_into(vezaz, file), HVErrC_ok);
    auto* prayer = dynamic_cast<HVDEntry*>(vezaz.find_object(66));
    ASSERT_NE(prayer, nullptr);
    prayer->set_summary("\0Rain for\0 the farms\0"s);
    prayer->set_text("That the dry\0\0 season ends.\nAnd soon.\0"s);
    const std::string written = vztest::written_file(vezaz);
    EXPECT_EQ(written.find('\0'), std::string::npos);
    EXPECT_NE(written.find("\n!D+s!Rain for the farms\n"), std::string::npos);
    EXPECT_NE(written.find("\n!D+t!That the dry season ends.\\nAnd soon.\n"), std::string::npos);
    EXPECT_EQ(read_and_written(written), written);
}

}  // namespace vezaznulbytes
