// An entry's variables made and evaluated in one walk at its fit (a new entry,
// or one read from a file without stored values) end as the general fit of the
// same entry already holding them leaves them, and the two stay alike through
// what follows: fields changed, variables written, evaluations, another spec,
// an edit undone or committed, a copy, a text written and read back. Each step
// compares the entries' dumps, their variables, written texts and field texts.
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kVersion = 15;

std::unique_ptr<HVDEntry> made_entry(unsigned kind) {
    switch (kind % 6) {
        case 0: return std::make_unique<HVDPrayer>();
        case 1: return std::make_unique<HVDPerson>();
        case 2: return std::make_unique<HVDGroup>();
        case 3: return std::make_unique<HVDJournal>();
        case 4: return std::make_unique<HVDEvent>();
        default: return std::make_unique<entrytest::KindEntry>('T');
    }
}

// The vezaz's system values, alone or beside definitions of the kinds a spec
// text gives: the kind a default spec derives, constants, prompts (one of a
// field), a definition of a field's own, and a reference (which no one-walk
// fit takes).
std::vector<std::unique_ptr<HVObjectSpec>> made_specs() {
    HVVezaz vezaz(HVVezaz_AppType);
    std::vector<std::unique_ptr<HVObjectSpec>> specs;
    const auto add = [&](std::vector<HVVarSpec*> own) {
        auto spec = std::make_unique<HVObjectSpec>("Kind" + std::to_string(specs.size()));
        for (HVVarSpec* definition : own) spec->add_var_spec(definition);
        EXPECT_EQ(0, vezaz.add_standard_variables(spec.get()));
        specs.push_back(std::move(spec));
    };
    add({});
    add({new HVVarSpec("EntryType", "Prayer", true, false, true, false, false, 'n', "")});
    add({new HVVarSpec("EntryType", "Journal", true, false, true, false, false, 'n', ""),
         new HVVarSpec("Plain", "apple", false, false, false, false, false, 'n', ""),
         new HVVarSpec("Ask", "", false, true, false, false, false, 'n', ""),
         new HVVarSpec("Fixed", "always", true, false, false, false, false, 'n', ""),
         new HVVarSpec("Bookmark", "", false, true, true, false, false, 'b', "")});
    add({new HVVarSpec("Priority", "7", false, false, false, false, false, 'i', ""),
         new HVVarSpec("Title", "Named", false, false, true, false, false, 'n', "")});
    add({new HVVarSpec("Echo", "$<Title>!", true, false, false, false, false, 'n', "")});
    return specs;
}

// The variables a one-walk fit makes, held before the fit: the fit then goes
// the general way.
void hold_fitted(HVDEntry& entry, const HVObjectSpec& spec, bool read) {
    for (int i = 0; i < spec.var_spec_count(); ++i) {
        const HVVarSpec& definition = *spec.var_spec_at(i);
        if (entry.find_own_variable(definition.tag()) == nullptr)
            entry.add_variable(new HVVariable(definition, read && !definition.is_derived()));
    }
}

const char* const kFieldNames[] = {"Id", "Spec", "Title", "Details", "Children", "EntryType", "Start_Time",
                                   "End_Time", "Start_After", "Due_Date", "Duration", "Remaining", "Complete",
                                   "Priority", "TimeType", "Bookmark", "Preserve", "Repeating", "Nope"};

// What readers see of the entry without asking for a variable of its own:
// its dump, its written text, each field's text and the values found by tag.
std::string seen(const HVDEntry& entry, const HVObjectSpec& spec) {
    std::ostringstream out;
    entry.dump(out, 0);
    out << entrytest::written(entry, kVersion);
    for (const char* name : kFieldNames) out << name << '=' << entry.field_text(name, "") << '\n';
    for (int i = 0; i < spec.var_spec_count(); ++i) {
        const HVVariable* variable = entry.find_own_variable(spec.var_spec_at(i)->tag());
        out << spec.var_spec_at(i)->tag() << ':'
            << (variable == nullptr ? std::string("(none)") : variable->value() + (variable->is_initialised() ? "#1" : "#0"))
            << '\n';
    }
    return out.str();
}

// The same with each variable's own dump, through the general look.
std::string looked_at(HVDEntry& entry, const HVObjectSpec& spec) {
    std::ostringstream out;
    for (int i = 0; i < entry.variable_count(false); ++i) {
        entry.variable_at(i, false)->dump(out, 0);
        out << entry.variable_text(entry.variable_at(i, false)->tag(), false, false) << '\n';
    }
    return seen(entry, spec) + out.str();
}

class EntryVariableFit : public ::testing::Test {
protected:
    void SetUp() override { m_specs = made_specs(); }

    const HVObjectSpec& spec_at(unsigned index) const { return *m_specs[index % m_specs.size()]; }

    // Both entries through the same step of the seed's choice.
    void step(HVDEntry& fast, HVDEntry& general, std::mt19937& random) {
        const unsigned seed = random();
        const unsigned choice = random() % 9;
        const std::function<void(HVDEntry&)> apply = [&](HVDEntry& entry) {
            std::mt19937 own(seed);
            static const char* const kValues[] = {"", "x", "$<Title> too", "12", "Walk"};
            const HVObjectSpec& spec = spec_at(m_spec);
            const std::string tag = own() % 5 == 0 ? std::string("New") : spec.var_spec_at(static_cast<int>(own() % static_cast<unsigned>(spec.var_spec_count())))->tag();
            const std::string value = kValues[own() % 5];
            switch (choice) {
                case 0: entrytest::fill_fields(entry, own); break;
                case 1: entry.set_variable(tag, value, false); break;
                case 2: EXPECT_EQ(0, entry.evaluate_variables()); break;
                case 3:
                    ASSERT_EQ(0, entry.begin_edit(1, false));
                    entrytest::fill_fields(entry, own);
                    entry.set_variable(tag, value, false);
                    ASSERT_EQ(0, entry.cancel_edit());
                    break;
                case 4:
                    ASSERT_EQ(0, entry.begin_edit(1, false));
                    entrytest::fill_fields(entry, own);
                    EXPECT_EQ(0, entry.evaluate_variables());
                    ASSERT_EQ(0, entry.end_edit());
                    break;
                case 5: EXPECT_EQ(0, entry.replace_id(entry.id(), entry.id() + 1)); break;
                default: break;
            }
        };
        if (choice == 6) m_spec = random() % m_specs.size();
        if (choice == 6) {
            EXPECT_EQ(0, fast.check_spec(const_cast<HVObjectSpec*>(&spec_at(m_spec))));
            EXPECT_EQ(0, general.check_spec(const_cast<HVObjectSpec*>(&spec_at(m_spec))));
        }
        apply(fast);
        apply(general);
        if (choice == 7) {
            const std::unique_ptr<HVDEntry> fastCopy(dynamic_cast<HVDEntry*>(fast.clone()));
            const std::unique_ptr<HVDEntry> generalCopy(dynamic_cast<HVDEntry*>(general.clone()));
            ASSERT_TRUE(fastCopy && generalCopy);
            EXPECT_EQ(seen(*fastCopy, spec_at(m_spec)), seen(*generalCopy, spec_at(m_spec)));
            EXPECT_TRUE(fastCopy->same_content(fast));
        }
        if (choice == 8) {
            const auto fastRead = entrytest::read_block<HVDEntry>(entrytest::written(fast, kVersion), kVersion);
            const auto generalRead = entrytest::read_block<HVDEntry>(entrytest::written(general, kVersion), kVersion);
            ASSERT_TRUE(fastRead && generalRead);
            EXPECT_EQ(seen(*fastRead, spec_at(m_spec)), seen(*generalRead, spec_at(m_spec)));
        }
        EXPECT_EQ(seen(fast, spec_at(m_spec)), seen(general, spec_at(m_spec))) << "step " << choice;
    }

    // The twins fitted, then walked through steps; last, each variable is looked at.
    void expect_alike(HVDEntry& fast, HVDEntry& general, std::mt19937& random) {
        EXPECT_EQ(0, fast.check_spec(const_cast<HVObjectSpec*>(&spec_at(m_spec))));
        EXPECT_EQ(0, general.check_spec(const_cast<HVObjectSpec*>(&spec_at(m_spec))));
        ASSERT_EQ(seen(fast, spec_at(m_spec)), seen(general, spec_at(m_spec))) << "fitted";
        for (int i = 0; i < 12 && !HasFatalFailure(); ++i) step(fast, general, random);
        EXPECT_EQ(looked_at(fast, spec_at(m_spec)), looked_at(general, spec_at(m_spec)));
    }

    void for_each_seed(const std::function<void(std::mt19937&)>& run) {
        hvtest::QuietErrors quiet;
        HVFixedClock clock(entrytest::kNow);
        for (unsigned seed = 1; seed <= 30 && !HasFatalFailure(); ++seed) {
            SCOPED_TRACE(seed);
            std::mt19937 random(seed);
            run(random);
        }
    }

    std::vector<std::unique_ptr<HVObjectSpec>> m_specs;
    unsigned m_spec = 0;
};

TEST_F(EntryVariableFit, AnEntryReadFromAFileEndsAndStaysAsTheGeneralFitLeavesIt) {
    for_each_seed([this](std::mt19937& random) {
        const std::unique_ptr<HVDEntry> original = made_entry(random());
        entrytest::fill_fields(*original, random);
        original->set_id(static_cast<int>(random() % 5000), entrytest::utc(entrytest::kNow), true);
        const std::string text = entrytest::written(*original, kVersion);
        const auto fast = entrytest::read_block<HVDEntry>(text, kVersion);
        const auto general = entrytest::read_block<HVDEntry>(text, kVersion);
        ASSERT_TRUE(fast && general);
        m_spec = random() % m_specs.size();
        hold_fitted(*general, spec_at(m_spec), true);
        expect_alike(*fast, *general, random);
    });
}

TEST_F(EntryVariableFit, ANewEntryEndsAndStaysAsTheGeneralFitLeavesIt) {
    for_each_seed([this](std::mt19937& random) {
        const unsigned kind = random();
        const std::unique_ptr<HVDEntry> fast = made_entry(kind);
        const std::unique_ptr<HVDEntry> general = made_entry(kind);
        // Fields set before the fit, or not.
        if (random() % 2 == 0) {
            const unsigned fields = random();
            std::mt19937 forFast(fields), forGeneral(fields);
            entrytest::fill_fields(*fast, forFast);
            entrytest::fill_fields(*general, forGeneral);
        }
        m_spec = random() % m_specs.size();
        hold_fitted(*general, spec_at(m_spec), false);
        expect_alike(*fast, *general, random);
    });
}

// Derived values of plain texts of every shape (a mark's first character
// without the rest of it, short and long, empty), some of them fields an
// entry takes when they settle, beside the vezaz's system values.
std::unique_ptr<HVObjectSpec> derived_plain_spec(std::mt19937& random) {
    static const char* const kTexts[] = {"", "Prayer", "$", "a$", "$5 off", "<$>", "$=", "=(x)", "$(", "1",
                                         "a derived text longer than a short one"};
    static const char* const kTags[] = {"EntryType", "Title", "Priority", "Bookmark", "Fixed", "Other"};
    HVVezaz vezaz(HVVezaz_AppType);
    auto spec = std::make_unique<HVObjectSpec>("Derived");
    for (const char* tag : kTags) {
        if (random() % 3 == 0) continue;
        const bool field = std::string(tag) != "Fixed" && std::string(tag) != "Other";
        spec->add_var_spec(new HVVarSpec(tag, kTexts[random() % (sizeof kTexts / sizeof kTexts[0])], true, false,
                                         field, false, false, 'n', ""));
    }
    EXPECT_EQ(0, vezaz.add_standard_variables(spec.get()));
    return spec;
}

TEST_F(EntryVariableFit, AnEntryReadWithDerivedPlainTextsEndsAsTheGeneralFitLeavesIt) {
    for_each_seed([this](std::mt19937& random) {
        m_specs.clear();
        m_specs.push_back(derived_plain_spec(random));
        m_spec = 0;
        const std::unique_ptr<HVDEntry> original = made_entry(random());
        entrytest::fill_fields(*original, random);
        const std::string text = entrytest::written(*original, kVersion);
        const auto fast = entrytest::read_block<HVDEntry>(text, kVersion);
        const auto general = entrytest::read_block<HVDEntry>(text, kVersion);
        ASSERT_TRUE(fast && general);
        hold_fitted(*general, spec_at(m_spec), true);
        expect_alike(*fast, *general, random);
    });
}

}  // namespace
