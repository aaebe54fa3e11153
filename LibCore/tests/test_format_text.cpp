// printf-style formatting of any length, and the scope guard against reentry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvscopeguard.h"

namespace {

// Checks that format_text replaces its output string with the formatted text, whatever the length,
// and returns that same text, or empty text for a null format or a failed conversion. The later
// tests check HVScopeGuard, which sets the bool it is given when built and clears it when
// destroyed, after a normal exit and during stack unwinding alike. Each test keeps its own string
// or flag, so the tests need no order.
TEST(FormatText, FormatsArgumentsAndReplacesTheOutput) {
    std::string out = "old text";
    EXPECT_EQ(format_text(out, "%s:%d %.2f", "a.src", 42, 2.5), "a.src:42 2.50");
    EXPECT_EQ(out, "a.src:42 2.50");
}

TEST(FormatText, KeepsEveryCharacterAroundTheFirstBufferSize) {
    // The lengths lie around 512 and 1024, where the terminating null decides whether a text still
    // fits: 511 characters need 512 bytes, but 512 need 513.
    for (size_t length : {0u, 1u, 511u, 512u, 513u, 1023u, 1024u, 100000u}) {
        const std::string text(length, 'x');
        std::string out;
        format_text(out, "%s", text.c_str());
        EXPECT_EQ(out.size(), length);
        EXPECT_EQ(out, text);
    }
}

TEST(FormatText, NullFormatGivesEmptyText) {
    std::string out = "old";
    EXPECT_EQ(format_text(out, nullptr), "");
}

TEST(FormatText, EncodingErrorGivesEmptyTextInsteadOfLoopingForEver) {
    // A wide character with no multi-byte form: the formatter fails for every size.
    const wchar_t invalid[] = {static_cast<wchar_t>(-1), 0};
    std::string out = "old";
    EXPECT_EQ(format_text(out, "%ls", invalid), "");
}

TEST(ScopeGuard, HoldsTheFlagForItsLifetime) {
    bool flag = false;
    {
        HVScopeGuard guard(&flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

TEST(ScopeGuard, ReleasesTheFlagWhenLeftByAnException) {
    bool flag = false;
    EXPECT_THROW(
        {
            HVScopeGuard guard(&flag);
            throw std::runtime_error("leave");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

TEST(ScopeGuard, GuardsAFunctionAgainstReentry) {
    // Both variables are static because the member function of a local struct cannot use the
    // automatic variables of the function around it.
    static bool running = false;
    static int depth = 0;
    struct Recursive {
        static int run(int level) {
            if (running) return -1;
            HVScopeGuard guard(&running);
            ++depth;
            // run(0) holds the flag while it calls run(1), which finds it set and returns -1
            // before counting. That -1 comes back through the outer call, and depth stays at 1.
            return level < 3 ? run(level + 1) : level;
        }
    };
    EXPECT_EQ(Recursive::run(0), -1);
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(running);
}

TEST(ScopeGuard, DumpsItsHeadingOnly) {
    bool flag = false;
    HVScopeGuard guard(&flag);
    std::ostringstream out;
    guard.dump(out, 1);
    EXPECT_EQ(out.str(), "    HVScopeGuard\n");
}

}  // namespace
