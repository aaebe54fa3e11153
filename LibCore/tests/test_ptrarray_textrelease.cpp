// The text release: the pages behind a reader given back and closed, the rest kept, all open again at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "LibCore/ptrarray/hvtextrelease.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A text of the size with a byte that tells each page apart, every page in memory.
std::string page_text(std::size_t bytes) {
    std::string text(bytes, ' ');
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (std::size_t at = 0; at < bytes; at += page) text[at] = static_cast<char>('a' + at / page % 26);
    return text;
}

// Whether each page of [begin, end) is in memory.
std::vector<bool> resident(const char* begin, const char* end) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const std::size_t pages = (reinterpret_cast<std::uintptr_t>(end) - first + page - 1) / page;
    std::vector<unsigned char> flags(pages);
    if (::mincore(reinterpret_cast<void*>(first), pages * page, flags.data()) != 0) return {};
    std::vector<bool> in(pages);
    for (std::size_t i = 0; i < pages; ++i) in[i] = (flags[i] & 1) != 0;
    return in;
}

std::size_t page_of(const char* text, const char* at) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return reinterpret_cast<std::uintptr_t>(at) / page - reinterpret_cast<std::uintptr_t>(text) / page;
}

TEST(TextRelease, ThePagesBehindTheReaderLeaveMemoryAndTheRestStays) {
    const std::string original = page_text(12 * kMiB);
    std::string text = original;
    const char* const begin = text.data();
    const char* const position = begin + 9 * kMiB + 100;
    HVTextRelease release(begin, begin + text.size());
    release.passed(position);
    // Some six MiB at least go (the steps lie on their own bounds, not the text's).
    EXPECT_GE(release.released(), 6 * kMiB);
    EXPECT_LE(release.released(), 9 * kMiB);
    const std::vector<bool> in = resident(begin, begin + text.size());
    ASSERT_FALSE(in.empty());
    std::size_t gone = 0;
    for (std::size_t i = 0; i < in.size(); ++i) gone += in[i] ? 0 : 1;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(gone * page, release.released());
    // Nothing at or after the page the reader stands on went.
    for (std::size_t i = page_of(begin, position); i < in.size(); ++i) EXPECT_TRUE(in[i]) << "page " << i;
    EXPECT_EQ(text.compare(position - begin, std::string::npos, original, position - begin, std::string::npos), 0);
}

TEST(TextRelease, ALookBackFailsAtOnce) {
    std::string text = page_text(12 * kMiB);
    const char* const begin = text.data();
    HVTextRelease release(begin, begin + text.size());
    release.passed(begin + text.size());
    ASSERT_GT(release.released(), 0u);
    // Whatever the text's bounds, its seventh MiB lies within the steps that went.
    const volatile char* gone = begin + 6 * kMiB;
    EXPECT_DEATH({ std::printf("%c", *gone); }, "");
}

TEST(TextRelease, AtItsEndThePagesAreOpenAgainAndTheTextCanGo) {
    auto* text = new std::string(page_text(12 * kMiB));
    {
        HVTextRelease release(text->data(), text->data() + text->size());
        release.passed(text->data() + text->size());
        ASSERT_GT(release.released(), 0u);
    }
    // Written and read where the pages went, then freed.
    for (char& c : *text) c = 'x';
    EXPECT_EQ(text->find_first_not_of('x'), std::string::npos);
    delete text;
}

struct Pass {
    const char* name;
    std::size_t textBytes;
    std::size_t firstMiB;   // the first position passed, in MiB from the text's start
    std::size_t secondMiB;  // the next one; kElsewhere for one in another block
    bool secondGivesMore;
};
constexpr std::size_t kElsewhere = ~std::size_t{0};

// Positions that give nothing back: another block's, before one passed, within a small text.
TEST(TextRelease, OnlyAPositionFartherIntoTheTextGivesMore) {
    const Pass cases[] = {
        {"a text smaller than a step", kMiB, 0, 1, false},
        {"going back", 12 * kMiB, 10, 5, false},
        {"the same again", 12 * kMiB, 10, 10, false},
        {"in another block", 12 * kMiB, 6, kElsewhere, false},
        {"farther on", 12 * kMiB, 5, 10, true},
        {"the text's end", 12 * kMiB, 5, 12, true},
    };
    const std::string other = page_text(12 * kMiB);
    for (const Pass& c : cases) {
        const std::string original = page_text(c.textBytes);
        std::string text = original;
        const char* const begin = text.data();
        HVTextRelease release(begin, begin + text.size());
        release.passed(begin + c.firstMiB * kMiB);
        const std::size_t first = release.released();
        release.passed(c.secondMiB == kElsewhere ? other.data() + other.size() : begin + c.secondMiB * kMiB);
        EXPECT_EQ(release.released() > first, c.secondGivesMore) << c.name;
        if (c.textBytes < 2 * kMiB) {
            EXPECT_EQ(text, original) << c.name;
        }
    }
}

}  // namespace
