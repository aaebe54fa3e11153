// The database engine's error codes and their exact descriptions.
#include <gtest/gtest.h>

#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdberrors.h"
#include "tests/support/hometestsupport.h"

namespace {

// The engine's codes in registration order, each with its exact description.
TEST(DatabaseCodes, FollowTheirTableWithTheirExactDescriptions) {
    std::istringstream lines(hvtest::read_file(HV_TEST_DATA("db_codes.txt")));
    std::string line;
    int index = HVErrC_CorruptDatabase;
    int count = 0;
    while (std::getline(lines, line)) {
        const size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        const HVErrCode& code = HVError::instance()->error_code(index++);
        EXPECT_EQ(code.name(), line.substr(0, bar));
        EXPECT_EQ(code.description(), line.substr(bar + 1));
        ++count;
    }
    EXPECT_EQ(count, 17);
    EXPECT_EQ(index - 1, HVErrC_ObjectNotLocked);
}

}
