// Awkward texts read into a record, from a text and through another kind of stream.
#include <gtest/gtest.h>

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <memory>
#include <sstream>
#include <string>

// Named: the group is built as one unit, beside other tests' helpers.
namespace recordtextreads {

struct AwkwardRead {
    const char* name;
    const char* text;
};

std::string block(const std::string& lines) {
    return "{HVDBObject\n" + lines + "}\n";
}

std::string compact(const HVDate& date) {
    char text[HVDate::kCompactRoom];
    return std::string(text, HVDate::put_compact(text, date));
}

// Everything a read leaves: its status or thrown error, the record's fields and
// variables, its stamps, its unread entries, and what it writes back.
template <class Read>
std::string outcome(Read read) {
    HVObject* made = nullptr;
    int status = HVErrC_ok;
    const HVErrDetails thrown = hvtest::thrown_detail([&] { status = read(&made); });
    std::unique_ptr<HVObject> object(made);
    std::ostringstream out;
    out << "status " << status << ", thrown " << thrown.code() << " \"" << thrown.message(0) << "\"\n";
    if (auto* record = dynamic_cast<HVDBObject*>(object.get())) {
        record->dump(out, 0);
        out << "create " << compact(record->create_time()) << ", modify "
            << compact(record->modify_time()) << "\n";
        out << recordtest::written(*record);
    }
    return out.str();
}

std::string from_text(const std::string& text) {
    return outcome([&](HVObject** made) { return HVObject::read_new_from_text(text, made, 0); });
}

// The same through a stream of another kind, whose blocks are read entry by entry.
std::string from_stream(const std::string& text) {
    return outcome([&](HVObject** made) {
        std::istringstream in(text);
        return HVObject::read_new(in, made, 0);
    });
}

const AwkwardRead kReads[] = {
    {"every tag", nullptr},
    {"no entry at all", "{HVDBObject\n}\n"},
    {"unknown entries are kept",
     "{HVDBObject\n!I!4\n!Zz!keep me\n!Other+CT!000012000202024000000\n!V!Name#1 a\n"
     "@XX\n{HVDBNote\n!t!x\n}\n!Other+V!Kept#1 k\n}\n"},
    {"a date with a zone and microseconds",
     "{HVDBObject\n!CT!123456000012010302024-00600\n!MT!000001153059311202024000600\n}\n"},
    {"short and odd dates",
     "{HVDBObject\n!CT!1709294400\n!MT!-5-3-1-12-2024\n}\n"},
    {"a date expression", "{HVDBObject\n!CT!\"1 Mar 2024 08:30\"\n}\n"},
    {"an empty date", "{HVDBObject\n!CT!\n}\n"},
    {"a bad date", "{HVDBObject\n!CT!12ab\n!MT!x7\n}\n"},
    {"a date of impossible fields", "{HVDBObject\n!CT!999999993345990000000\n}\n"},
    {"an unclosed date expression", "{HVDBObject\n!CT!\"tomorrow\n}\n"},
    {"escaped typed values", "{HVDBObject\n!I!1\\\\2\n!CT!0000120002\\\\02024000000\n!O!\\7\n}\n"},
    {"escaped variable values",
     "{HVDBObject\n!V!Text#1 one\\\\ntwo\\\\\\\\three\n!V!A\\\\b#0 x\\\\\n!V!Tail#1 end\\\n}\n"},
    {"a variable entry without #", "{HVDBObject\n!V!Name 1 two words\n!V!Other 0 \n}\n"},
    {"a # in a value", "{HVDBObject\n!V!Name#1 a#b\n}\n"},
    {"a repeated variable", "{HVDBObject\n!V!Name#1 a\n!V!Name#0 b\n!V!Last#7 c\n}\n"},
    {"an empty V list", "{HVDBObject\n!V!\n}\n"},
    {"a bad variable entry", "{HVDBObject\n!V!Good#1 g\n!V!NameOnly\n!V!After#1 a\n}\n"},
    {"a bad variable and a bad child", "{HVDBObject\n!V!NameOnly\n@MC\n{HVDBScript\n}\n}\n"},
    {"links among other fields",
     "{HVDBObject\n!L!P:12:\n!I!3\n!L!A:3:\n@L\n{HVDBNote\n!t!x\n}\n!L!B\\\\:7:x\n!Other+L!O:5:\n!L!\n"
     "!L!E\\:9:\n!V!Name#1 a\n!L!Z:1:\n}\n"},
    {"a bad id", "{HVDBObject\n!I!abc\n!P!99999999999\n!O! 7x\n!CI!-\n}\n"},
    {"an id under another prefix", "{HVDBObject\n!Other+I!8\n!Other+P!4\n}\n"},
    {"repeated fields", "{HVDBObject\n!I!3\n!I!4\n!P!-1\n!P!5\n!E!1\n!E!x\n!CT!000012000202024000000\n"
                        "!CT!000013000202024000000\n}\n"},
    {"carriage returns", "{HVDBObject\r\n!I!6\r\n!V!Name#1 a\r\n!CT!000012000202024000000\r\n}\r\n"},
    {"a truncated block", "{HVDBObject\n!I!3\n!V!Name#1 a\n"},
    {"a truncated child", "{HVDBObject\n!I!3\n@MC\n{HVDBObject\n!I!4\n"},
};

std::string every_outcome(std::string (*read)(const std::string&)) {
    const std::string allTags = hvtest::read_file(HV_TEST_DATA("record/all_tags.txt"));
    std::string text;
    for (const AwkwardRead& c : kReads)
        text += std::string("== ") + c.name + "\n" + read(c.text ? c.text : allTags);
    return text;
}

// Awkward texts give the records, unread entries and errors kept in the golden
// file, read from a whole text and from another stream alike.
TEST(RecordTextReads, AwkwardTextsReadAsKept) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    const std::string golden = hvtest::read_file(HV_TEST_DATA("record/awkward_reads.golden"));
    EXPECT_EQ(every_outcome(from_text), golden);
    EXPECT_EQ(every_outcome(from_stream), golden);
}

// Reading into a record that has variables: its open prompts are settled, and
// the entries then set or add values.
TEST(RecordTextReads, ReadIntoARecordWithVariables) {
    HVDBObject record;
    HVVariable* prompt = record.add_variable(new HVVariable("Ask", "", false));
    prompt->set_prompt(true);
    HVVariable* kept = record.add_variable(new HVVariable("Kept", "old", true));
    ASSERT_FALSE(is_error(record.read_from_text(block("!V!Kept#0 new\n!V!New#1 n\n"), 0)));
    EXPECT_TRUE(prompt->is_initialised());
    EXPECT_EQ(kept->value(), "new");
    EXPECT_FALSE(kept->is_initialised());
    EXPECT_EQ(recordtest::variable(record, "New").value(), "n");
    EXPECT_TRUE(recordtest::variable(record, "New").is_initialised());
    EXPECT_EQ(record.variable_count(false), 3);
}

}  // namespace recordtextreads
