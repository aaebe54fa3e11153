// A class that answers its system values by keys is asked through the keys its
// spec resolved the tags to, and ends as the same class asked by name: each
// variable's dump and every text the class is asked for or handed, in order,
// on varied specs and on records whose variables stand elsewhere than their
// definitions.
#include <gtest/gtest.h>

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keyedrecord {

// Three fields; every other name has the key of none.
class FieldKeys : public HVSystemKeys {
public:
    int key_of(const std::string& name) const override {
        const char* const names[] = {"Name", "Size", "When"};
        for (int i = 0; i < 3; ++i)
            if (name == names[i]) return i + 1;
        return 0;
    }
};

const FieldKeys s_fieldKeys;

// The same keys, telling that every name but the fields' gives no text.
class TextlessOthers : public FieldKeys {
public:
    bool gives_empty_text(int key) const override { return key == 0; }
};

const TextlessOthers s_textlessOthers;

// A record of fields that notes how it is asked for them and what it is handed.
class FieldRecord : public HVDBObject {
public:
    FieldRecord(bool keyed, std::vector<std::string>& calls, const HVSystemKeys& keys = s_fieldKeys)
        : m_keyed(keyed), m_calls(calls), m_keys(keys) {}
    const HVSystemKeys* system_keys() const override { return m_keyed ? &m_keys : nullptr; }
    std::string system_value(const std::string& name, const std::string& assoc) const override {
        m_calls.push_back("by name " + name + "|" + assoc);
        return text_of(s_fieldKeys.key_of(name), assoc);
    }
    std::string system_value_at(int key, const std::string& name, const std::string& assoc) const override {
        m_calls.push_back("by key " + name + "|" + assoc);
        return text_of(key, assoc);
    }
    void on_variable_set(const std::string& tag, const std::string& value) override {
        m_calls.push_back("set " + tag + "=" + value);
    }

private:
    static std::string text_of(int key, const std::string& assoc) {
        if (key == 0) return std::string();
        return "field " + std::to_string(key) + (assoc.empty() ? "" : " of " + assoc);
    }

    bool m_keyed;
    std::vector<std::string>& m_calls;
    const HVSystemKeys& m_keys;
};

struct Ending {
    std::string variables;
    std::vector<std::string> calls;
};

// Fits the record to the spec twice (the second fit finds its variables
// settled and takes the system values from the class); held, when not
// empty, are the tags of variables the record holds before, in that order.
Ending fitted(HVObjectSpec& spec, bool keyed, const std::vector<std::string>& held,
             const HVSystemKeys& keys = s_fieldKeys) {
    Ending ending;
    FieldRecord record(keyed, ending.calls, keys);
    for (const std::string& tag : held) record.add_variable(new HVVariable(tag, "", true));
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    ending.variables = recordtest::described(record);
    return ending;
}

// The calls as the named class sees them.
std::vector<std::string> as_named(std::vector<std::string> calls) {
    for (std::string& call : calls)
        if (call.rfind("by key ", 0) == 0) call = "by name " + call.substr(7);
    return calls;
}

int count_by_name(const std::vector<std::string>& calls) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const std::string& call) { return call.rfind("by name ", 0) == 0; }));
}

// The keyed class ends as the named one; asked by name only for held
// variables that stand elsewhere than their definitions.
void expect_alike(HVObjectSpec& spec, const std::vector<std::string>& held, bool allKeyed) {
    const Ending keyed = fitted(spec, true, held);
    const Ending named = fitted(spec, false, held);
    EXPECT_EQ(named.variables, keyed.variables);
    EXPECT_EQ(named.calls, as_named(keyed.calls));
    EXPECT_GT(count_by_name(named.calls), 0);
    if (allKeyed) {
        EXPECT_EQ(0, count_by_name(keyed.calls));
    }
}

struct Case {
    const char* name;
    std::vector<recordtest::Definition> definitions;
};

const Case kCases[] = {
    {"fields and other names",
     {{"Name", "", false, false, true, false}, {"Other", "", false, false, true, false},
      {"Size", "", false, false, true, false}, {"Plain", "apple", false, false, false, false},
      {"When", "", false, false, true, false}}},
    {"association forms",
     {{"Name:left", "", false, false, true, false}, {"Size:", "", false, false, true, false},
      {"When:a:b", "", false, false, true, false}, {"Other:Name", "", false, false, true, false},
      {":Name", "", false, false, true, false}, {"name", "", false, false, true, false}}},
    {"texts, derived values and prompts",
     {{"Name", "typed", false, false, true, false}, {"Size", "$<Name> too", true, false, true, false},
      {"When", "", false, true, true, false}, {"Copy", "$<Size>", false, false, false, false}}},
};

// Each case's spec, checked by expect.
void for_each_case(const std::function<void(HVObjectSpec&, const Case&)>& expect) {
    hvtest::QuietErrors quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HVObjectSpec spec("Kind");
        recordtest::add_definitions(spec, c.definitions);
        expect(spec, c);
    }
}

TEST(RecordSystemKeys, AKeyedClassEndsAsItDoesAskedByName) {
    for_each_case([](HVObjectSpec& spec, const Case& c) {
        expect_alike(spec, {}, true);
        std::vector<std::string> reversed;
        for (auto d = c.definitions.rbegin(); d != c.definitions.rend(); ++d) reversed.emplace_back(d->tag);
        expect_alike(spec, reversed, false);
        // A record holding only the last definition's variable: the others are
        // added behind it, each away from its definition's place.
        expect_alike(spec, {reversed.front()}, false);
    });
}

// A key whose names give no text is not asked for: the record ends as the
// class asked for every value leaves it.
TEST(RecordSystemKeys, AKeyWithoutTextsIsNotAskedFor) {
    for_each_case([](HVObjectSpec& spec, const Case&) {
        const Ending keyed = fitted(spec, true, {}, s_textlessOthers);
        const Ending named = fitted(spec, false, {});
        EXPECT_EQ(named.variables, keyed.variables);
        std::vector<std::string> asked = named.calls;
        asked.erase(std::remove_if(asked.begin(), asked.end(),
                                   [](const std::string& call) {
                                       const std::string name = call.substr(0, call.find('|'));
                                       return call.rfind("by name ", 0) == 0 &&
                                              s_fieldKeys.key_of(name.substr(8)) == 0;
                                   }),
                    asked.end());
        EXPECT_EQ(asked, as_named(keyed.calls));
    });
}

// A stored spec can hold a tag twice: its one variable shares the last
// definition, at the first's place.
TEST(RecordSystemKeys, ATagDefinedTwiceEndsAlike) {
    hvtest::QuietErrors quiet;
    std::unique_ptr<HVObject> read =
        recordtest::read_spec({{"Name", "", "!y!1\n"}, {"Size", "", "!y!1\n"}, {"Name", "x", "!y!1\n"}});
    HVObjectSpec* spec = dynamic_cast<HVObjectSpec*>(read.get());
    ASSERT_NE(spec, nullptr);
    ASSERT_EQ(spec->var_spec_count(), 3);
    expect_alike(*spec, {}, false);
}

// The keys are resolved again after a definition changes.
TEST(RecordSystemKeys, AChangedSpecIsResolvedAgain) {
    hvtest::QuietErrors quiet;
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Name", "", false, false, true, false}});
    expect_alike(spec, {}, true);
    recordtest::add_definitions(spec, {{"When:now", "", false, false, true, false}});
    expect_alike(spec, {}, true);
    const Ending keyed = fitted(spec, true, {});
    EXPECT_NE(keyed.variables.find("field 3 of now"), std::string::npos) << keyed.variables;
}

}  // namespace keyedrecord

TEST(RecordSystemKeys, AValueAppendedIsTheValueAskedForAfterTheText) {
    std::vector<std::string> calls;
    const keyedrecord::FieldRecord record(true, calls);
    for (int key = 0; key <= 3; ++key) {
        for (const char* assoc : {"", "home"}) {
            std::string text = "so far: ";
            record.append_system_value_at(key, "Name", assoc, text);
            EXPECT_EQ(text, "so far: " + record.system_value_at(key, "Name", assoc)) << key << assoc;
        }
    }
}
