// The finance settings holder: defaults from the configuration, the settings
// in the vezaz's header, its typed containers; a vezaz file holding every
// finance class reads back and is written again byte for byte; every finance
// class name resolves in the linked program.
#include "LibCore/param/hvparam.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/tests/vezaztestsupport.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using fintest::test_now;
using fintest::utc;

// An object whose entry holds the finance settings, as the vezaz's own does.
class FinHolder : public HVObject {
public:
    // During construction a virtual call reaches the class being constructed, not a derived one,
    // so each constructor here registers the class itself instead of relying on the base.
    FinHolder() { register_class(); }
    // Just the base part is copied; m_data is constructed anew and so starts from the configured
    // defaults.
    FinHolder(const FinHolder& other) : HVObject(other) { register_class(); }
    // Declaring this override hides the base's overload with arguments. The body therefore names
    // the base, and the using-declaration after it makes the hidden overloads callable on a
    // FinHolder again.
    void register_class() override { HVObject::register_class("FinHolder", &FinHolder::create); }
    using HVObject::register_class;
    // The settings have no entry of their own: m_data reads and writes its keys inside the entry
    // of the object passed as first argument, here this holder.
    int serialise(std::istream* in, std::ostream* out, const std::string&, int version) override {
        return m_data.serialise(this, in, out, std::string(), version);
    }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<FinHolder>(out, source, "FinHolder");
    }
    HVFinanceData m_data;
};

// A vezaz that shows its finance holder. It answers the version handshake with
// the stored count alone, so a new one holds no default calorie data and its
// text holds just what the finance tests put in.
class FinVezaz : public HVVezaz {
public:
    FinVezaz() : HVVezaz(HVVezaz_AppType) {}
    // Defaulted, so copying a FinVezaz runs HVVezaz's own copy constructor, which is what the
    // assignment test below wants to exercise.
    FinVezaz(const FinVezaz& other) = default;
    HVFinanceData& data() { return *m_financeData; }
    int update_feature_count(int featureCount) override { return featureCount; }
};

class FinHolderTest : public fintest::FinanceTest {
protected:
    // Must run before an HVFinanceData is constructed, since its constructor takes the defaults
    // from the installed configuration. A failed assertion leaves this helper before m_installed
    // is set, so TearDown does not release an instance that was not installed.
    void use_settings(const std::string& fileText) {
        const std::string path = hvtest::fresh_dir("finholder") + "/prog.cfg";
        ASSERT_TRUE(hvtest::write_file(path, fileText));
        std::string error;
        ASSERT_TRUE(m_settings.install(path, error)) << error;
        m_installed = true;
    }
    void TearDown() override {
        // The parameters are shared by the whole program; without the release the next test would
        // start with this test's configuration.
        if (m_installed) HVParam::release_instance();
    }

    hvtest::OwnSettings m_settings;
    bool m_installed = false;
};

using vztest::read_file_into;
using vztest::written_file;

TEST_F(FinHolderTest, DefaultsComeFromTheConfiguration) {
    // A switch is on for a number other than zero: 7 counts like 1, while 0, an empty value, text
    // such as "abc" and a missing line all leave it off. The breakdown is taken as written, or
    // "All time" when not given.
    const struct {
        const char* config;
        bool narrow, accountTree, budgetTree;
        const char* breakdown;
    } cases[] = {
        {"", false, false, false, "All time"},
        {"System=NarrowStatement=1\n", true, false, false, "All time"},
        {"System=NarrowStatement=7\nSystem=AccountTree=1\n", true, true, false, "All time"},
        {"System=NarrowStatement=0\nSystem=BudgetTree=1\n", false, false, true, "All time"},
        {"System=NarrowStatement=\n", false, false, false, "All time"},
        {"System=NarrowStatement=abc\nSystem=BudgetBreakdown=Weekly\n", false, false, false, "Weekly"},
    };
    for (const auto& c : cases) {
        use_settings(c.config);
        const HVFinanceData data;
        EXPECT_EQ(data.m_narrowView, c.narrow) << c.config;
        EXPECT_EQ(data.m_accountTree, c.accountTree) << c.config;
        EXPECT_EQ(data.m_budgetTree, c.budgetTree) << c.config;
        EXPECT_EQ(data.m_budgetBreakdown, c.breakdown) << c.config;
        EXPECT_EQ(data.m_changeMark, -1);
        // The next case installs its own file, so this one is released within the loop. Clearing
        // m_installed keeps TearDown from releasing a second time after the last case.
        HVParam::release_instance();
        m_installed = false;
    }
}

TEST_F(FinHolderTest, TheFileOverridesTheConfigurationAndMissingKeysKeepIt) {
    use_settings("System=NarrowStatement=1\n");
    FinHolder empty;
    // An entry without keys leaves the constructor's values in place, so the narrow view stays on
    // as configured.
    ASSERT_EQ(empty.read_from_text("{FinHolder\n}\n", 15), 0);
    EXPECT_TRUE(empty.m_data.m_narrowView);
    EXPECT_EQ(empty.m_data.m_budgetBreakdown, "All time");
    FinHolder stored;
    // The stored 0 must win over the configured 1; a reader that took 0 for "not given" would fail
    // here.
    ASSERT_EQ(stored.read_from_text("{FinHolder\n!narrowView!0\n!budgetBreakdown!Monthly to today\n}\n", 15), 0);
    EXPECT_FALSE(stored.m_data.m_narrowView);
    EXPECT_EQ(stored.m_data.m_budgetBreakdown, "Monthly to today");
    // All four keys are written in a fixed order, including the two tree switches that the text
    // read did not have.
    EXPECT_EQ(fintest::written(stored),
              "{FinHolder\n!narrowView!0\n!accountTree!0\n!budgetTree!0\n!budgetBreakdown!Monthly to today\n}\n");
}

TEST_F(FinHolderTest, AssigningCopiesTheFourSettingsOnly) {
    HVFinanceData from;
    from.m_narrowView = true;
    from.m_accountTree = true;
    from.m_budgetTree = true;
    from.m_budgetBreakdown = "Daily";
    // The change mark is state of the one holder, not a setting: the target has to keep its
    // initial -1 rather than take over 12.
    from.m_changeMark = 12;
    HVFinanceData to;
    to.assign_settings(from);
    EXPECT_TRUE(to.m_narrowView);
    EXPECT_TRUE(to.m_accountTree);
    EXPECT_TRUE(to.m_budgetTree);
    EXPECT_EQ(to.m_budgetBreakdown, "Daily");
    EXPECT_EQ(to.m_changeMark, -1);

    // The settings must also survive copying a whole vezaz, and the copy constructor and the
    // assignment operator are separate paths, so both are tried.
    FinVezaz vezaz;
    vezaz.data().assign_settings(from);
    FinVezaz copy(vezaz);
    EXPECT_EQ(copy.data().m_budgetBreakdown, "Daily");
    FinVezaz assigned;
    assigned = vezaz;
    EXPECT_TRUE(assigned.data().m_budgetTree);
}

TEST_F(FinHolderTest, AContainerRefusesARecordOfAnotherClass) {
    HVFinanceData data;
    HVDBudget budget;
    // The id is set so that the refusal can name the object: the 12 appears in the expected
    // message.
    budget.set_id(12, test_now(), true);
    EXPECT_EQ(hvtest::thrown_message([&] { data.m_accountContainer.add(&budget); }),
              "Could not cast object ID 12 to HVDBObject.");
    // The refusal comes before the record is stored, so the container stays empty and holds no
    // pointer to the local budget.
    EXPECT_EQ(data.m_accountContainer.size(), 0);
    EXPECT_EQ(data.m_accountContainer.tag(), "c");
    EXPECT_EQ(data.m_budgetContainer.tag(), "b");
    EXPECT_EQ(data.m_transactionContainer.tag(), "n");
}

TEST_F(FinHolderTest, DumpShowsTheSettings) {
    std::ostringstream out;
    HVFinanceData().dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    // A heading and four more lines, the breakdown being the last. The assertion stops the test
    // before lines[4] is used on a shorter dump.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "HVFinanceData");
    EXPECT_NE(lines[4].find("All time"), std::string::npos);
}

// One account, one budget and a transaction between them.
void fill(FinVezaz& vezaz) {
    // The fatal assertions need a function returning void, and a failure ends fill alone; the
    // calling test carries on with a partly filled vezaz.
    ASSERT_EQ(vezaz.create(std::string(), false), 0);
    HVDAccount* account = new HVDAccount;
    account->set_name("Bank");
    account->set_limit(-100);
    // Account and budget are added ahead of the transaction, because it refers to them by the ids
    // they have in the vezaz.
    ASSERT_EQ(vezaz.add_object(account, &vezaz, "c", "c", -1, std::string(), -1), 0);
    HVDBudget* budget = new HVDBudget;
    budget->set_name("Food");
    // One month packs to 1 * 10 + 3 = 13, the number expected after reading back.
    budget->set_interval(HVDBudget::make_interval(HVDBudget::Months, 1));
    budget->set_start(utc(2026, 12, 1));
    ASSERT_EQ(vezaz.add_object(budget, &vezaz, "b", "b", -1, std::string(), -1), 0);
    HVDTransaction* shopping = fintest::transaction_at(utc(2026, 12, 14, 17), 42.5, 'E');
    shopping->set_summary("Shopping");
    shopping->set_organisation("Market");
    shopping->set_from_account(account->id());
    shopping->set_from_budget(budget->id());
    shopping->set_state(account->id(), 10, false);
    ASSERT_EQ(vezaz.add_object(shopping, &vezaz, "n", "n", -1, std::string(), -1), 0);
    vezaz.data().m_budgetBreakdown = "Monthly by month";
}

TEST_F(FinHolderTest, AVezazWithEveryFinanceClassReadsBackAndIsWrittenAgainByteForByte) {
    FinVezaz made;
    fill(made);
    const std::string text = written_file(made);
    // The fixture fixes the file format itself, and the comparison after reading shows that
    // nothing is lost on the way in. A deliberate change of format needs a new fixture, since the
    // round trip alone would not notice it.
    EXPECT_EQ(text, hvtest::fixture_text("finance/finance_file.hvprayer"));
    FinVezaz read;
    ASSERT_EQ(read_file_into(read, text), 0);
    EXPECT_EQ(written_file(read), text);
    HVFinanceData& data = read.data();
    // These sizes are asserted, not just expected, because at(0) is used on each container below.
    ASSERT_EQ(data.m_accountContainer.size(), 1);
    ASSERT_EQ(data.m_budgetContainer.size(), 1);
    ASSERT_EQ(data.m_transactionContainer.size(), 1);
    EXPECT_EQ(data.m_accountContainer.at(0)->name(), "Bank");
    EXPECT_EQ(data.m_budgetContainer.at(0)->interval(), 13);
    const HVDTransaction* shopping = data.m_transactionContainer.at(0);
    EXPECT_EQ(shopping->details_text(), "Shopping - Market");
    // The state is kept per account. Looking it up with the id of the account read from the file
    // shows that the link between the two records survived.
    EXPECT_EQ(shopping->state_for(data.m_accountContainer.at(0)->id()), 10);
    EXPECT_EQ(data.m_budgetBreakdown, "Monthly by month");
}

TEST_F(FinHolderTest, EveryFinanceNameResolvesAndWritesTheClassName) {
    // The short names are accepted on reading but not kept: "{Account" is written back as
    // "{HVDAccount". The query has one name, which stays as it is.
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"Transaction", "HVDTransaction"}, {"HVDTransaction", "HVDTransaction"},
                 {"Account", "HVDAccount"},         {"HVDAccount", "HVDAccount"},
                 {"Budget", "HVDBudget"},           {"HVDBudget", "HVDBudget"},
                 {"HVFinanceQuery", "HVFinanceQuery"}};
    for (const auto& c : cases) {
        const std::unique_ptr<HVObject> object = hvtest::object_from_text(std::string("{") + c.name + "\n}\n", 15);
        ASSERT_NE(object, nullptr) << c.name;
        const std::string text = hvtest::written_text(*object, 15);
        // Compares the first line alone, as the keys after it differ from class to class.
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("{") + c.written) << c.name;
    }
}

}  // namespace
