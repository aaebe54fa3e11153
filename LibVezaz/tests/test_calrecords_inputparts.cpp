// The per-serve amounts and recipe links of foods and exercises: stored forms,
// totals and the rating rule.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>

namespace {

// Checks how per-serve amounts and recipe links are written, read back, added up and rated,
// comparing whole texts so that a changed tag, field order or newline fails. Most text cases pair
// a writer call at a given format version with a read at the same version. Amounts have an unknown
// state that is left out of the text and comes back as -1. Rating cases set an amount, reset the
// total and then call rate, in that order.
TEST(CalInputTarget, AnUnknownAmountWritesOnlyItsTarget) {
    HVDInputTarget unknown(7);
    EXPECT_EQ(hvtest::written_text(unknown, 15), "{HVDInputTarget\n!t!7\n}\n");
    HVDInputTarget lower(7);
    // Only the unknown amount is left out. -2 is negative as well, yet it is written as it stands,
    // so the test for leaving out cannot be "below zero".
    lower.set_amount(-2.0);
    EXPECT_EQ(hvtest::written_text(lower, 15), "{HVDInputTarget\n!t!7\n!a!-2\n}\n");
    HVDInputTarget known(7);
    known.set_amount(300);
    const std::string text = hvtest::written_text(known, 15);
    EXPECT_EQ(text, "{HVDInputTarget\n!t!7\n!a!300\n}\n");
    // The reader accepts the class name without its prefix, while the writer puts HVDInputTarget.
    // With no !a! line the amount must come back as -1, or the next write would add a line.
    const std::unique_ptr<HVObject> read = hvtest::object_from_text("{InputTarget\n!t!7\n}\n", 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<HVDInputTarget&>(*read).amount(), -1.0);
    EXPECT_EQ(hvtest::written_text(*read, 15), "{HVDInputTarget\n!t!7\n}\n");
}

TEST(CalInputTarget, TheFormatChoosesTheTags) {
    // The tags do not follow one threshold: versions 1 and 13 use the short tags, 2 and 12 the
    // long ones. A plain "from 13 on" rule would break version 1.
    const struct {
        int version;
        const char* text;
    } cases[] = {{12, "{HVDInputTarget\n!Target!4\n!Amount!2.5\n}\n"},
                 {13, "{HVDInputTarget\n!t!4\n!a!2.5\n}\n"},
                 {1, "{HVDInputTarget\n!t!4\n!a!2.5\n}\n"},
                 {2, "{HVDInputTarget\n!Target!4\n!Amount!2.5\n}\n"}};
    for (const auto& c : cases) {
        const std::unique_ptr<HVObject> read = hvtest::object_from_text(c.text, c.version);
        ASSERT_NE(read, nullptr) << c.version;
        const HVDInputTarget& entry = dynamic_cast<HVDInputTarget&>(*read);
        EXPECT_EQ(entry.target(), 4) << c.version;
        EXPECT_DOUBLE_EQ(entry.amount(), 2.5) << c.version;
        EXPECT_EQ(hvtest::written_text(entry, c.version), c.text) << c.version;
    }
}

TEST(CalInputTarget, TotalsIgnoreNegativeContributions) {
    HVDInputTarget entry(1);
    // An unknown amount starts the total at 0, not at -1.
    entry.reset_total();
    EXPECT_EQ(entry.total(), 0.0);
    entry.set_amount(0);
    entry.reset_total();
    EXPECT_EQ(entry.total(), 0.0);
    entry.set_amount(40);
    entry.reset_total();
    // The negative part is dropped instead of subtracted: 40 stays 40, and adding 0 and then 2.5
    // gives 42.5.
    entry.add_to_total(-0.5);
    EXPECT_EQ(entry.total(), 40.0);
    entry.add_to_total(0);
    entry.add_to_total(2.5);
    EXPECT_EQ(entry.total(), 42.5);
    const HVDInputTarget copy(entry);
    EXPECT_TRUE(copy == entry);
    EXPECT_EQ(copy.total(), 42.5);
}

TEST(CalInputTarget, TheRatingTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a need of 100 and 20 already taken, 80 remains: a serve of 90 rates 3, exactly 80 rates
    // 1, and 4, below the margin of 5, rates 0. With an allowance of 50, 20 taken plus 40 rates 4,
    // while 30 plus 20 lands exactly on the limit and rates 2. Comparisons with NaN are false, so
    // the NaN rows pin which way each check falls.
    const struct {
        double need, margin, allowance, portion, periodTotal, serve;
        int rating;
    } cases[] = {
        {100, 5, -1, 0, 20, 90, 3},  {100, 5, -1, 0, 20, 10, 1},  {100, 5, -1, 0, 20, 4, 0},
        {0, 0, 50, 10, 60, 25, 4},   {0, 0, 50, 10, 60, 15, 2},   {0, 0, 50, 10, 60, 5, 0},
        {0, 0, 50, 10, 20, 40, 4},   {0, 0, 50, 10, 20, 12, 2},   {100, 5, 500, 100, 20, 90, 3},
        {100, 5, 500, 50, 20, 10, 1}, {100, 5, -1, 0, 100, 90, 0}, {0, 0, -1, 0, 0, 90, 0},
        {0, 0, 50, 10, 30, 20, 2},   {100, 5, -1, 0, 20, 80, 1},  {nan, 0, nan, 10, 20, 90, 2},  {nan, 0, -1, 10, 20, 90, 0},
    };
    for (const auto& c : cases) {
        HVDInputTarget entry(1);
        entry.set_amount(c.serve);
        // The total starts from the serve before rate runs, so no earlier additions are mixed in.
        entry.reset_total();
        entry.rate(c.need, c.margin, c.allowance, c.portion, c.periodTotal);
        EXPECT_EQ(entry.rating(), c.rating) << c.need << " " << c.allowance << " " << c.periodTotal << " "
                                            << c.serve;
    }
}

TEST(CalInputLink, StoredFormAndCopies) {
    HVDInputLink link;
    EXPECT_EQ(link.id(), -1);
    EXPECT_EQ(link.amount(), 1.0);
    // Unlike the amount entry, a link writes its defaults too: id -1, amount 1 and an empty units
    // line.
    EXPECT_EQ(hvtest::written_text(link, 15), "{HVDInputLink\n!i!-1\n!a!1\n!u!\n}\n");
    link.set_id(5);
    link.set_amount(200);
    link.set_units("g");
    EXPECT_EQ(hvtest::written_text(link, 12), "{HVDInputLink\n!id!5\n!amount!200\n!units!g\n}\n");
    const std::unique_ptr<HVObject> read = hvtest::object_from_text("{InputLink\n!i!5\n!a!200\n!u!g\n}\n", 15);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(dynamic_cast<HVDInputLink&>(*read) == link);
    HVDInputLink copy(link);
    EXPECT_TRUE(copy == link);
    copy.remap_id(5, 9);
    EXPECT_EQ(copy.id(), 9);
    // The id is already 9, so a remap from 5 finds no match and changes nothing.
    copy.remap_id(5, 11);
    EXPECT_EQ(copy.id(), 9);
    EXPECT_FALSE(copy == link);
}

TEST(CalInputParts, CreateFunctionsCheckTheClass) {
    HVObject* made = nullptr;
    // A null source asks for a new object instead of a copy. The caller owns the result.
    ASSERT_EQ(HVDInputTarget::create(&made, nullptr), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(dynamic_cast<HVDInputTarget&>(*made).target(), 0) << "made for reading";
    const HVDCalFast other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    // A source of another class is refused with an exception that names the expected class, not
    // with a return code.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDInputTarget::create(&refused, &other); }),
              "Dynamic cast to HVDInputTarget failed.");
    EXPECT_EQ(hvtest::thrown_message([&] { HVDInputLink::create(&refused, &other); }),
              "Dynamic cast to HVDInputLink failed.");
    std::ostringstream out;
    HVDInputTarget(3).dump(out, 0);
    HVDInputLink().dump(out, 0);
    EXPECT_NE(out.str().find("InputTarget"), std::string::npos);
    EXPECT_NE(out.str().find("InputLink"), std::string::npos);
    EXPECT_NE(out.str().find("rating:"), std::string::npos);
}

}  // namespace
