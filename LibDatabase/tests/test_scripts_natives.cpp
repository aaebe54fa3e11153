// The sixteen natives as scripts see them: results, effects and exact errors.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDatabase/tests/scripttestsupport.h"
#include "LibDate/date/hvfixedclock.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using scripttest::ScriptTest;

// What the source ends with: the text of what it throws, or "(none)".
std::string outcome(HVDBObject& record, const std::string& source) {
    HVScriptTrust::instance().trust(source);
    // The name "on_test" comes back as the first field of the calls that the prompt hooks and the
    // action manager record.
    HVDBScript script("on_test", source, "");
    script.run(&record, false);
    // A negative error line means that nothing was thrown. Since a thrown value is reported as its
    // text, a test writes "throw X" to read X: throwing HVGet('name') gives "Ann", while a
    // native's own error starts with "Error: ".
    return script.error_line() < 0 ? "(none)" : script.error_text();
}

typedef ScriptTest ScriptsNatives;

TEST_F(ScriptsNatives, OnALoneRecord) {
    // Holds the time still, so that two readings of 'Now' within one comparison are equal and '=='
    // gives 1.
    HVFixedClock clock(recordtest::kNow);
    // The record belongs to no database, which is why HVSetSpec fails and HVSearchDB finds
    // nothing. It is shared by all cases, so their order matters: "Ann" must be read before the
    // later cases set "Bob" and "Cy".
    HVDBObject record;
    add_variable(record, "name", "Ann");
    const struct {
        const char* source;
        const char* result;
    } cases[] = {
        {"throw HVGet('name');", "Ann"},
        {"HVGet('age');", "Error: Unknown variable age"},
        {"HVSet('age', 3);", "Error: Unknown variable age"},
        {"HVSet('name', 'Bob'); throw HVGet('name');", "Bob"},
        {"throw HVSet('name', 'Cy');", "name"},
        {"HVSetSpec('Person');", "Error: Could not locate the overall database."},
        {"HVCallSelf('on_none');", "Error: Could not find script on_none"},
        {"HVCallParent('on_none');", "Error: Object does not have a parent."},
        {"HVCallChild('on_none', 'kid');", "Error: Could not find child kid"},
        {"HVCallChild('on_none', 'kid', 1); HVCallAll('on_none'); HVCallID('on_none', 4);", "(none)"},
        {"throw HVSearchDB('*', '*', '*').length;", "0"},
        {"throw HVGuiCall('show');", "show"},
        {"throw HVPromptDB('Pick', 'Person', 'name', 'x');", "Pick"},
        {"throw HVDateCompare('Now', '<', 'Now +1 Day');", "1"},
        {"throw HVDateCompare('Now +1 Day', '<', 'Now');", "0"},
        {"throw HVDateCompare('Now', '==', 'Now');", "1"},
        {"throw HVDateCompare('Now', '<=', 'Now');", "1"},
        {"throw HVDateCompare('Now', '>=', 'Now +1 Day');", "0"},
        {"throw HVDateCompare('Now +1 Day', '>', 'Now');", "1"},
        {"throw HVDateCompare('Now', '=', 'Now');", "0"},
        {"throw HVDateCompare('Now', '!=', 'Now +1 Day');", "0"},
        {"throw '[' + HVDateEval('blah') + ']';", "[]"},
        {"throw HVDateEval('Now') != '';", "true"},
        {"throw HVOpenUrl('https://example.org/a b');", "https://example.org/a b"},
        {"HVOpenUrl('file:///etc/passwd');",
         "Error: Cannot open file:///etc/passwd: scripts open only http, https, mailto and harvoltprayer links."},
        {"HVOpenUrl('javascript:alert(1)');",
         "Error: Cannot open javascript:alert(1): scripts open only http, https, mailto and harvoltprayer "
         "links."},
    };
    // HVCallChild reports a missing child only without its third argument; with 1 it passes over
    // it silently, as HVCallAll and HVCallID do here without being asked.
    for (const auto& c : cases) EXPECT_EQ(outcome(record, c.source), c.result) << c.source;
}

TEST_F(ScriptsNatives, PromptsAndLinksGoThroughTheHooks) {
    HVDBObject record;
    // Choices are split at commas, empty ones dropped and blanks kept: 'a, b,b' gives [a][ b][b],
    // so the default 'b' is at index 2, not 1. A default that is not among the choices gives index
    // 0. In mail links, field names are decoded and compared without case, so "att%61chment" is
    // dropped like "ATTACH", while values stay encoded: a decoded "%26" in a body would begin a
    // new field.
    const struct {
        const char* source;
        const char* result;
        const char* call;
    } cases[] = {
        {"throw HVPromptText('Name', 'def');", "answer", "text on_test|Name|def"},
        {"throw HVPromptText('Name');", "answer", "text on_test|Name|undefined"},
        {"throw HVPromptChoice('Pick', 'a,,b', 'x', true);", "answer", "choice on_test|Pick|[a][b]|0|editable"},
        {"throw HVPromptChoice('Pick', 'a, b,b', 'b');", "answer", "choice on_test|Pick|[a][ b][b]|2|fixed"},
        {"HVOpenUrl('https://example.org/a b');", "(none)", "url https://example.org/a%20b"},
        {"HVOpenUrl('MAILTO:ann@example.org');", "(none)", "url mailto:ann@example.org"},
        // A mail link carries only its recipients, subject and body: no attachment, no hidden copy.
        {"HVOpenUrl('mailto:ann@example.org?subject=Hi&attach=/etc/passwd&body=a%26b%3Dc');", "(none)",
         "url mailto:ann@example.org?subject=Hi&body=a%26b%3Dc"},
        {"HVOpenUrl('mailto:ann@example.org?ATTACH=%2Fetc%2Fpasswd&att%61chment=x&Bcc=eve@example.org&cc=bo@example.org"
         "&To=cy@example.org');",
         "(none)", "url mailto:ann@example.org?cc=bo@example.org&to=cy@example.org"},
        {"HVOpenUrl('mailto:ann@example.org?attach=/etc/passwd');", "(none)", "url mailto:ann@example.org"},
        {"HVOpenUrl('harvoltprayer://open/7');", "(none)", "url harvoltprayer://open/7"},
    };
    for (const auto& c : cases) {
        // The hooks outlive the case, so earlier calls are removed. Comparing with a list of one
        // then also proves that the hook was called exactly once.
        m_hooks.m_calls.clear();
        EXPECT_EQ(outcome(record, c.source), c.result) << c.source;
        EXPECT_EQ(m_hooks.m_calls, std::vector<std::string>{c.call}) << c.source;
    }
}

// Without the GUI a prompt answers as a cancelled dialog does.
TEST_F(ScriptsNatives, PromptsWithoutHooksAnswerAsCancelled) {
    set_script_hooks(nullptr);
    HVDBObject record;
    // The answer is empty and not the offered default 'def'; the brackets make an empty answer
    // visible.
    EXPECT_EQ(outcome(record, "throw '[' + HVPromptText('Name', 'def') + ']';"), "[]");
    // Unlike the text prompt, a choice falls back to its default.
    EXPECT_EQ(outcome(record, "throw HVPromptChoice('Pick', 'a,,b', 'b');"), "b");
    EXPECT_EQ(outcome(record, "HVOpenUrl('https://example.org');"), "(none)");
}

typedef scripttest::DatabaseScriptTest ScriptsGuiCall;

TEST_F(ScriptsGuiCall, ReachesTheActionManagerWhenThereIsOne) {
    // The recorded fields end with the action and four argument places. Places not given stay
    // empty, and so does the string 'undefined', but null arrives as the text "null".
    EXPECT_EQ(outcome(*m_record, "HVGuiCall('show'); HVGuiCall('open', 'a', 2, 'undefined', null);"), "(none)");
    EXPECT_EQ(m_actions.m_calls, (std::vector<std::string>{"on_test|-1-1-1|show||||",
                                                           "on_test|-1-1-1|open|a|2||null"}));
    // Without a manager the call still returns the action's name and raises no error, so a script
    // runs on where nothing can carry out the action.
    m_database->scripts()->set_action_manager(nullptr);
    m_actions.m_calls.clear();
    EXPECT_EQ(outcome(*m_record, "throw HVGuiCall('show', 'a');"), "show");
    EXPECT_TRUE(m_actions.m_calls.empty());
}

class ScriptsNativesDatabase : public scripttest::DatabaseScriptTest {
protected:
    // Three records at the top: values "ABCdef", "abc" and "xyz" under
    // "code", the first also with a child under the member tag "kid".
    void SetUp() override {
        DatabaseScriptTest::SetUp();
        // A fatal failure or skip in the base set-up only returns from that function, so it has to
        // be checked here before m_record is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_records.push_back(m_record);
        for (int i = 0; i < 2; ++i) {
            // add_node gives an id, not a pointer, so the record is looked up. With nullptr as
            // parent it lands at the top.
            m_records.push_back(m_database->find_object(hvtest::add_node(*m_database, nullptr)));
            ASSERT_NE(m_records.back(), nullptr);
        }
        const char* codes[] = {"ABCdef", "abc", "xyz"};
        for (int i = 0; i < 3; ++i) add_variable(*m_records[i], "code", codes[i]);
        m_kid = m_database->find_object(hvtest::add_node(*m_database, m_records[0], "kid"));
        ASSERT_NE(m_kid, nullptr);
    }
    // Joins the ids with commas as String() does for a script's array, so the two texts can be
    // compared: records with the ids 2 and 3 give "2,3", and no positions give "".
    std::string ids(std::initializer_list<int> positions) const {
        std::string text;
        for (int position : positions)
            text += (text.empty() ? "" : ",") + std::to_string(m_records[position]->id());
        return text;
    }

    // Position 0 is the base fixture's record. The pointers are only borrowed: nothing here
    // deletes them.
    std::vector<HVDBObject*> m_records;
    HVDBObject* m_kid = nullptr;
};

TEST_F(ScriptsNativesDatabase, SearchMatchesWholeValuesIgnoringCase) {
    // The arguments are spec, variable tag and value. Without a star the whole value has to match:
    // 'ABC' finds "abc" but not "ABCdef", which 'abc*' finds as well. A tag or spec that matches
    // nothing gives an empty array, not an error.
    const struct {
        const char* source;
        std::string result;
    } cases[] = {
        {"throw String(HVSearchDB('*', '*', 'abc*'));", ids({0, 1})},
        {"throw String(HVSearchDB('*', 'code', 'ABC'));", ids({1})},
        {"throw String(HVSearchDB('*', 'code', '*z'));", ids({2})},
        {"throw String(HVSearchDB('*', 'other', '*'));", ""},
        {"throw String(HVSearchDB('NoSuchSpec', '*', '*'));", ""},
        {"throw typeof HVSearchDB('*', '*', 'abc*')[0];", "number"},
    };
    // Run on the child, yet the top records are found, so the search does not depend on where the
    // script runs.
    for (const auto& c : cases) EXPECT_EQ(outcome(*m_kid, c.source), c.result) << c.source;
}

TEST_F(ScriptsNativesDatabase, CallsRunTheScriptWhereItIsFound) {
    // The script reports its record's "code", so each recorded call tells where it ran. The child
    // gets no such script, which the HVCallChild cases rely on.
    for (HVDBObject* record : m_records) record->add_script(trusted("on_hit", "HVGuiCall('hit', HVGet('code'));"));
    const struct {
        HVDBObject* on;
        std::string source;
        std::vector<std::string> calls;
    } cases[] = {
        {m_records[1], "HVCallSelf('on_hit');", {"on_hit|-1-1-1|hit|abc|||"}},
        {m_kid, "HVCallParent('on_hit');", {"on_hit|-1-1-1|hit|ABCdef|||"}},
        {m_records[0], "HVCallChild('on_hit', 'kid', 1);", {}},
        {m_records[0], "HVCallAll('on_hit');", {"on_hit|-1-1-1|hit|ABCdef|||"}},
        {m_records[0], "HVCallAll('on_hit', 1);",
         {"on_hit|-1-1-1|hit|ABCdef|||", "on_hit|-1-1-1|hit|abc|||", "on_hit|-1-1-1|hit|xyz|||"}},
        {m_records[0], "HVCallID('on_hit', " + std::to_string(m_records[2]->id()) + ");",
         {"on_hit|-1-1-1|hit|xyz|||"}},
    };
    // Calls begin with "on_hit", the called script's name, and not with the caller's "on_test".
    // HVCallAll reaches the other top records only when its second argument is 1.
    for (const auto& c : cases) {
        m_actions.m_calls.clear();
        EXPECT_EQ(outcome(*c.on, c.source), "(none)") << c.source;
        EXPECT_EQ(m_actions.m_calls, c.calls) << c.source;
    }
    // The child exists but lacks the script, and without the third argument that is an error. The
    // same call with 1 above did nothing.
    EXPECT_EQ(outcome(*m_records[0], "HVCallChild('on_hit', 'kid');"), "Error: Could not find script on_hit");
}

TEST_F(ScriptsNativesDatabase, GetReadsOnlyTheRecordsOwnVariables) {
    // The parent does have "code", so this fails only because the lookup does not climb to it.
    EXPECT_EQ(outcome(*m_kid, "HVGet('code');"), "Error: Unknown variable code");
    EXPECT_EQ(outcome(*m_records[0], "throw HVGet('code');"), "ABCdef");
}

TEST_F(ScriptsNativesDatabase, SetSpecMovesWithinTheSpecsFamilyOnly) {
    const struct {
        const char* name;
        const char* text;
    } specs[] = {{"Base", "baseOnly;\n"}, {"Kid", "inherits Base;\n"}, {"Other", "# alone\n"}};
    // Kid inherits Base, while Other is related to neither.
    for (const auto& s : specs) {
        auto* spec = new HVObjectSpec(s.name);
        spec->set_text(s.text);
        ASSERT_EQ(m_database->specs()->add_objectspec(spec), HVErrC_ok);
    }
    // Resolved after the loop, when all three specs are in the table, because Kid's text refers to
    // another one.
    ASSERT_EQ(m_database->definitions()->resolve_all_specs(false), HVErrC_ok);
    const int kid = m_database->specs()->spec_id_by_name("Kid");
    // HVSetSpec only changes a spec that is already there, so the first one is applied from
    // outside the script.
    ASSERT_EQ(m_database->apply_spec(m_records[0], m_database->specs()->spec_id_by_name("Base"), true), HVErrC_ok);
    // The spec the record already has is refused too.
    EXPECT_EQ(outcome(*m_records[0], "HVSetSpec('Base');"), "Error: Cannot set the spec to Base.");
    EXPECT_EQ(outcome(*m_records[0], "HVSetSpec('Kid');"), "(none)");
    EXPECT_EQ(m_records[0]->spec_id(), kid);
    EXPECT_EQ(outcome(*m_records[0], "HVSetSpec('Other');"), "Error: Cannot set the spec to Other.");
    // A refused change leaves the earlier spec in place.
    EXPECT_EQ(m_records[0]->spec_id(), kid);
    // Record 1 was never given a spec, so it has no family to move within, although Kid itself
    // exists.
    EXPECT_EQ(outcome(*m_records[1], "HVSetSpec('Kid');"), "Error: Object does not have an object spec");
}

}  // namespace
