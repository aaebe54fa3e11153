// An entry's system values asked for by the keys a spec resolved its tags to
// are the texts its fields give by name: for every name the vezaz gives its
// specs, names no entry answers and association forms, on entries of every
// kind, with varied field values and locales.
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Tags beside the vezaz's own: association forms of fields and of other
// names, and names that only look like fields.
const char* const kOtherTags[] = {"Title:assoc", "Priority:x:y", "Spec:", "Complete:%", "Nope:Title",
                                  "Repeating:a", "title", "Title ", "", ":Title", "Unknown"};

class EntrySystemKeys : public ::testing::Test {
protected:
    void SetUp() override {
        m_vezaz.reset(new HVVezaz(HVVezaz_AppType));
        ASSERT_EQ(0, m_vezaz->create(std::string(), false));
        ASSERT_EQ(0, m_vezaz->install_default_specs());
        ASSERT_EQ(0, m_vezaz->add_standard_variables(&m_spec));
        for (const char* tag : kOtherTags) m_spec.add_var_spec(new HVVarSpec(tag, "", false, false, true, false, false, 'n', ""));
    }

    // A record of each kind, under the vezaz with the spec of its kind where it has one.
    std::vector<HVDEntry*> entries_of_every_kind() {
        std::vector<HVDEntry*> entries;
        auto add = [&](HVDEntry* entry, const char* tag, const char* specName) {
            const int spec = specName[0] == '\0' ? -1 : m_vezaz->specs()->spec_id_by_name(specName);
            EXPECT_EQ(0, m_vezaz->add_object(entry, m_vezaz.get(), tag, tag, spec, std::string(), -1));
            entries.push_back(entry);
        };
        add(new HVDPrayer(), "y", "DefaultPrayer");
        add(new HVDPerson(), "p", "DefaultPerson");
        add(new HVDGroup(), "g", "DefaultGroup");
        add(new HVDJournal(), "j", "DefaultJournal");
        add(new HVDEvent(), "a", "DefaultEvent");
        // Kinds the vezaz files elsewhere, without a database.
        m_loose.emplace_back(new HVDTransaction());
        m_loose.emplace_back(new entrytest::KindEntry('T'));
        for (const std::unique_ptr<HVDEntry>& entry : m_loose) entries.push_back(entry.get());
        return entries;
    }

    // Each tag's keyed text beside its named text, for every entry.
    void expect_keyed_texts_equal_named_texts(const std::vector<HVDEntry*>& entries) {
        for (const HVDEntry* entry : entries) {
            ASSERT_NE(nullptr, entry->system_keys());
            const std::shared_ptr<const HVObjectSpec::SystemKeyPlan> plan = m_spec.system_key_plan(*entry->system_keys());
            for (int i = 0; i < m_spec.var_spec_count(); ++i) {
                const HVVarSpec& definition = *m_spec.var_spec_at(i);
                const HVVariable variable(definition, false);
                const HVSystemKeys::Resolved* resolved = plan->find(i, variable.tag());
                ASSERT_NE(nullptr, resolved) << definition.tag();
                // A key said to give no text is not asked for.
                if (resolved->emptyText) {
                    EXPECT_EQ("", entry->system_value_of(definition.tag())) << definition.tag();
                }
                EXPECT_EQ(entry->system_value_of(definition.tag()),
                          entry->system_value_at(resolved->key, resolved->name, resolved->assoc))
                    << "kind " << entry->kind() << ", tag \"" << definition.tag() << "\"";
            }
        }
    }

    std::unique_ptr<HVVezaz> m_vezaz;
    std::vector<std::unique_ptr<HVDEntry>> m_loose;
    HVObjectSpec m_spec{"Keys"};
};

TEST_F(EntrySystemKeys, KeyedTextsAreTheNamedTextsOnEntriesOfEveryKind) {
    const std::vector<HVDEntry*> entries = entries_of_every_kind();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        for (HVDEntry* entry : entries) entrytest::fill_fields(*entry, random);
        expect_keyed_texts_equal_named_texts(entries);
    }
}

TEST_F(EntrySystemKeys, KeyedTextsFollowTheLocale) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const std::string point = locale.decimal_point();
    const std::string format = locale.date_format();
    locale.set_group_separator(".");
    locale.set_decimal_point(",");
    locale.set_date_format("%d/%m/%Y %H:%M");
    const std::vector<HVDEntry*> entries = entries_of_every_kind();
    std::mt19937 random(7);
    for (HVDEntry* entry : entries) entrytest::fill_fields(*entry, random);
    expect_keyed_texts_equal_named_texts(entries);
    locale.set_group_separator(group);
    locale.set_decimal_point(point);
    locale.set_date_format(format);
}

// The texts of priorities and percentages, asked for again and again with the
// locale's separators changing between, are the locale's texts of the values.
TEST(EntryNumberTexts, EachIsTheLocalesTextOfTheValue) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const std::string point = locale.decimal_point();
    const std::pair<const char*, const char*> separators[] = {{",", "."}, {".", ","}, {"", "."}, {"'", "."}, {",", "."}};
    const double values[] = {0.0, -0.0, 1.0, 2.5, 3.5, 99.999, 100.0, -7.25, 1234567.75, 1e300, 5e-324};
    entrytest::KindEntry entry;
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        const auto& separator = separators[random() % 5];
        locale.set_group_separator(separator.first);
        locale.set_decimal_point(separator.second);
        const double value = values[random() % 11];
        entry.seldom_to_change().m_priority.orig = value;
        entry.seldom_to_change().m_duration.orig.set_completion(value);
        SCOPED_TRACE(round);
        EXPECT_EQ(locale.format_number(value, "%0.0f"), entry.field_text("Priority", ""));
        EXPECT_EQ(locale.format_number(entry.seldom().m_duration.orig.completion(), "%g%%"), entry.field_text("Complete", ""));
    }
    // More values than the texts kept.
    for (int i = 0; i < 600; ++i) {
        entry.seldom_to_change().m_priority.orig = i * 1001.5;
        EXPECT_EQ(locale.format_number(i * 1001.5, "%0.0f"), entry.field_text("Priority", "")) << i;
    }
    locale.set_group_separator(group);
    locale.set_decimal_point(point);
}

// The id's text is the locale's text of the integer, for ids of every length
// and sign, with the group separators changing between.
TEST(EntryNumberTexts, TheIdIsTheLocalesTextOfTheInteger) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const int ids[] = {-1, 0, 7, 999, 1000, 65536, 123456, 1234567, -100, -1000, -123456, -1234567, INT_MAX, INT_MIN};
    entrytest::KindEntry entry;
    for (const char* separator : {",", ".", "", "'", " "}) {
        locale.set_group_separator(separator);
        for (const int id : ids) {
            entry.set_id(id, HVDate::end_of_time(), true);
            EXPECT_EQ(locale.format_integer(id, "%d"), entry.field_text("Id", "")) << id << " '" << separator << "'";
        }
    }
    locale.set_group_separator(group);
}

// A variable that holds a tag of its own, or stands at another definition's
// place, is asked for by name.
TEST_F(EntrySystemKeys, AVariableNotSharingTheDefinitionAtItsPlaceHasNoKey) {
    HVDPrayer prayer;
    const std::shared_ptr<const HVObjectSpec::SystemKeyPlan> plan = m_spec.system_key_plan(*prayer.system_keys());
    const HVVariable own("Id", "", false);
    EXPECT_EQ(nullptr, plan->find(0, own.tag()));
    const HVVariable second(*m_spec.var_spec_at(1), false);
    EXPECT_EQ(nullptr, plan->find(0, second.tag()));
    EXPECT_NE(nullptr, plan->find(1, second.tag()));
    EXPECT_EQ(nullptr, plan->find(-1, second.tag()));
    EXPECT_EQ(nullptr, plan->find(m_spec.var_spec_count(), second.tag()));
}

// The fields are read through their keys by the evaluation of a record of
// the database and by the fit of a record to a spec: each settled system
// value is the text its name gives.
TEST_F(EntrySystemKeys, EvaluatedSystemValuesAreTheNamedTexts) {
    const std::vector<HVDEntry*> entries = entries_of_every_kind();
    std::mt19937 random(3);
    for (HVDEntry* entry : entries) {
        // A new record's first fit hands its empty values to the fields.
        const bool loose = entry->database() == nullptr;
        if (!entry->uses_specs()) continue;
        if (loose) {
            ASSERT_EQ(0, entry->check_spec(&m_spec));
        }
        entrytest::fill_fields(*entry, random);
        ASSERT_EQ(0, loose ? entry->check_spec(&m_spec) : entry->evaluate_variables());
        ASSERT_GT(entry->variable_count(false), 0);
        for (int i = 0; i < entry->variable_count(false); ++i) {
            const HVVariable& variable = *entry->variable_at(i, false);
            if (!variable.is_sys_value() || variable.is_derived()) continue;
            EXPECT_EQ(entry->system_value_of(variable.tag()), variable.value())
                << "kind " << entry->kind() << ", tag " << variable.tag();
        }
    }
}

}  // namespace
