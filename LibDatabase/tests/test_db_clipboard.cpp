// The record clipboard as it starts.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbclipboard.h"

#include <sstream>

namespace {

// Dumps a clipboard made without a database and compares the whole text, so a fresh one must show
// wereCopied 0 and an empty id list.
TEST(DBClipboard, NewClipboardHoldsNothingCopied) {
    HVDBClipboard clipboard(nullptr);
    EXPECT_EQ(clipboard.database(), nullptr);
    std::ostringstream out;
    clipboard.dump(out, 1);
    EXPECT_EQ(out.str(),
              "    HVDBClipboard\n"
              "     wereCopied: 0\n"
              "     id\n"
              "        HVIdList\n");
}

}  // namespace
