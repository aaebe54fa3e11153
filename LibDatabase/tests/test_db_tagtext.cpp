// Record tag texts: one held copy per text, the same from any thread.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbtagtext.h"

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(TagTextTest, EqualTextsShareOneCopyAndOthersStayApart) {
    struct Case {
        const char* name;
        std::string text;
    };
    // A letter, as most tags are, two letters and a text longer than a string holds in place.
    const std::vector<Case> cases = {
        {"letter", "y"}, {"two letters", "pr"}, {"long", "a container tag longer than most"}};
    for (const Case& c : cases) {
        const std::string first = c.text;
        const std::string second = c.text;  // another buffer, the same text
        HVDBTagText a;
        HVDBTagText b;
        a = first;
        b = second;
        EXPECT_EQ(a.text(), c.text) << c.name;
        EXPECT_TRUE(a == b) << c.name;
        EXPECT_EQ(&a.text(), &b.text()) << c.name;
        HVDBTagText other;
        other = c.text + "x";
        EXPECT_TRUE(a != other) << c.name;
        EXPECT_EQ(other.text(), c.text + "x") << c.name;
        EXPECT_EQ(a.text(), c.text) << c.name << ": another text leaves it";
    }
}

TEST(TagTextTest, EmptyAndClearedAreOne) {
    HVDBTagText fresh;
    HVDBTagText cleared;
    cleared = "m";
    cleared.clear();
    HVDBTagText assigned;
    assigned = std::string();
    for (const HVDBTagText* tag : {&fresh, &cleared, &assigned}) {
        EXPECT_TRUE(tag->empty());
        EXPECT_EQ(tag->text(), "");
        EXPECT_TRUE(*tag == fresh);
    }
    HVDBTagText letter;
    letter = "m";
    EXPECT_FALSE(letter.empty());
    EXPECT_TRUE(letter != fresh);
}

// Threads that read files at once take the texts in turns of their own: each
// ends with its own texts, and the same text is one copy for all of them.
TEST(TagTextTest, ThreadsTakingTextsAtOnceShareThem) {
    const int kThreads = 4;
    const int kTexts = 40;
    std::vector<std::vector<const std::string*>> seen(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen, &wrong] {
            std::vector<const std::string*>& mine = seen[static_cast<std::size_t>(t)];
            mine.assign(kTexts, nullptr);
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < kTexts; ++i) {
                    // Each thread in its own order, so that the texts last used differ.
                    const int which = (i * (t + 1) + round) % kTexts;
                    const std::string text = "tag" + std::to_string(which);
                    HVDBTagText tag;
                    tag = text;
                    if (tag.text() != text) ++wrong[static_cast<std::size_t>(t)];
                    mine[static_cast<std::size_t>(which)] = &tag.text();
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
        EXPECT_EQ(seen[static_cast<std::size_t>(t)], seen[0]) << "thread " << t;
    }
}

}  // namespace
