// A prayer file that another program left NUL bytes in opens as the file
// without them: its records, their typed fields and nested blocks alike.
#include "LibVezaz/tests/vezaztestsupport.h"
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

}  // namespace vezaznulbytes
