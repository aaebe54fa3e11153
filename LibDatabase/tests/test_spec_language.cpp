// The spec definition language: every statement, and every message byte for byte.
#include <gtest/gtest.h>

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/spectestsupport.h"

#include <string>
#include <vector>

namespace {

using spectest::Parsed;
using spectest::parse_into;

// Adds nothing to the shared fixture. It only gives these tests a suite name of their own, since
// TEST_F needs a type of that name.
class SpecLanguage : public spectest::SpecTest {};

// Follows the first sentence of each child definition fault after a line end. The two literals
// join with nothing between them, so the expected text has the opening bracket directly after the
// closing quote. The comparison is exact, so a blank added here would fail those cases.
const std::string kChildHelp =
    "Child definitions are of the form \"$[CHILD] = ${SPEC};\" or \"$[CHILD] = ${SPEC=DEFAULT};\""
    "(where CHILD, SPEC and DEFAULT may contain letters, numbers or \"_\")";
// Follows faults in the name part of a variable definition, up to the missing "=". Faults after
// the "=" come without it, and so do the name faults of private and constrain, although these use
// the same wording for a bad or unterminated name.
const std::string kVariableHelp =
    "Variable definitions are of the form \"$<VARIABLE[:ASSOC]> = VALUE;\" (where CHILD and ASSOC "
    "may contain letters, numbers or \"_\")";

// One faulty text with what the parse must report for it. The message is a std::string because
// many rows are joined from a sentence and one of the help texts above.
struct MessageCase {
    const char* text;
    // Counted from 1 within the text. It equals the number inside the message here, because these
    // specs have no source position that would shift the latter.
    int errorLine;
    std::string message;
};

// Spec "S" without a source file: the position is the spec name and the text line.
const std::vector<MessageCase>& message_cases() {
    static const std::vector<MessageCase> cases = {
        {"inherits ;", 1, "S:1: error  The inherits keyword should be followed by the name of an object spec."},
        {"inherits \"A\";", 1, "S:1: error  The inherits keyword should be followed by the name of an object spec."},
        {"inherits A", 1, "S:1: error  Unterminated line (must end with \";\")."},
        {"baseOnly", 1, "S:1: error  Unterminated line (must end with \";\")."},
        {"defunct x;", 1, "S:1: error  Unterminated line (must end with \";\")."},
        {"Inherits A;", 1, "S:1: error  Unknown symbol \"Inherits\""},
        {"BaseOnly;", 1, "S:1: error  Unknown symbol \"BaseOnly\""},
        {"@Scripts x \"y\";", 1, "S:1: error  Unknown symbol \"@\""},
        {"\n\n  ;", 3, "S:3: error  Unknown symbol \";\""},
        // Child definitions.
        {"$[;", 1, "S:1: error  Invalid child name.\n" + kChildHelp},
        {"$[a;", 1, "S:1: error  Unterminated child name.\n" + kChildHelp},
        {"$[a] x ${B};", 1, "S:1: error  Unknown symbol \"x\".\n" + kChildHelp},
        {"$[a] = Default;", 1, "S:1: error  Missing spec name for child (\"Default\" instead).\n" + kChildHelp},
        {"$[a] = ${;", 1, "S:1: error  Invalid spec name.\n" + kChildHelp},
        {"$[a] = ${B=};", 1, "S:1: error  Invalid default spec name.\n" + kChildHelp},
        {"$[a] = ${B;", 1, "S:1: error  Unterminated spec name.\n" + kChildHelp},
        {"$[a] = ${B}[*];", 1, "S:1: error  Unterminated line (must end with \";\")."},
        // Variable definitions.
        {"$<;", 1, "S:1: error  Invalid variable name.\n" + kVariableHelp},
        {"$<a:;", 1, "S:1: error  Invalid associative name.\n" + kVariableHelp},
        {"$<a;", 1, "S:1: error  Unterminated variable name.\n" + kVariableHelp},
        {"$<a> init();", 1, "S:1: error  missing variable assignment.\n" + kVariableHelp},
        {"$<a> = value();", 1, "S:1: error  invalid value \"value\" after assignment."},
        {"$<a> = Init();", 1, "S:1: error  invalid value \"Init\" after assignment."},
        {"$<a> = init;", 1, "S:1: error  invalid assignment - Missing \"(\""},
        {"$<a> = init(\"x", 1, "S:1: error  invalid assignment - Missing \"\"\""},
        {"$<a> = init(\"x\";", 1, "S:1: error  invalid assignment - Missing \")\""},
        {"$<a> = init(x);", 1, "S:1: error  invalid assignment - Missing \")\""},
        {"$<a> = init()", 1, "S:1: error  Unterminated line (must end with \";\")."},
        // Private statements.
        {"private a;", 1, "S:1: error  private should be followed by a variable name."},
        {"private $<;", 1, "S:1: error  Invalid variable name."},
        {"private $<a;", 1, "S:1: error  Unterminated variable name."},
        {"private $<zz>;", 1, "S:1: error  Could not find the variable zz."},
        {"$<a> = init();\nprivate $<a> ;", 2, "S:2: error  missing end of line."},
        {"$<a> = init();\nprivate $<a> $<a>;", 2, "S:2: error  missing end of line."},
        {"$<a> = init();\nprivate $<a>", 2, "S:2: error  missing end of line."},
        // Constraints.
        {"constrain a;", 1, "S:1: error  constrain should be followed by a variable name."},
        {"constrain $<;", 1, "S:1: error  Invalid variable name."},
        {"constrain $<a;", 1, "S:1: error  Unterminated variable name."},
        {"constrain $<zz> int;", 1, "S:1: error  Could not find the variable zz."},
        {"$<a> = init();\nconstrain $<a> colour;", 2, "S:2: error  Unknown constrain type colour"},
        {"$<a> = init();\nconstrain $<a> choice \"x,y", 2, "S:2: error  invalid assignment - Missing \"\"\""},
        {"$<a> = init();\nconstrain $<a> int 5;", 2, "S:2: error  Unterminated line (must end with \";\")."},
        // Scripts.
        {"@Script 1x \"a\";", 1, "S:1: error  @Script should be followed by the script name."},
        {"@Script _x \"a\";", 1, "S:1: error  @Script should be followed by the script name."},
        {"@Script go;", 1, "S:1: error  @Script should be followed by NAME >\" SCRIPT \"<"},
        {"@Script go @Shortcut Ctrl+F5 \"x\";", 1, "S:1: error  @Script should be followed by NAME >\" SCRIPT \"<"},
        {"@Script go \"abc", 1, "S:1: error  @Script should be followed by >\" SCRIPT \"<"},
        {"@Script go \"abc\"", 1, "S:1: error  Unterminated line (must end with \";\")."},
    };
    return cases;
}

TEST_F(SpecLanguage, EachFaultGivesItsExactMessageAndLine) {
    for (const MessageCase& c : message_cases()) {
        // A new spec for each row, because a failed parse keeps what it had already added. A
        // variable left over from one row could make a later "Could not find the variable" row
        // pass its lookup. The checks are EXPECT and carry the text, so one wrong row does not
        // hide the others.
        HVObjectSpec spec("S");
        const Parsed parsed = parse_into(spec, c.text);
        EXPECT_TRUE(is_error(parsed.status)) << c.text;
        EXPECT_EQ(parsed.message, c.message) << c.text;
        EXPECT_EQ(parsed.errorLine, c.errorLine) << c.text;
    }
}

// Calls the parser directly instead of through parse_into, to look at the status itself. The
// status holds a severity, read by status_severity, and an error code in its lowest five decimal
// digits, which the remainder by 100000 takes out.
TEST_F(SpecLanguage, MessagesAreUserErrorsOfTheInvalidLineCode) {
    HVObjectSpec spec("S");
    spec.set_text("bogus;");
    int line = 0;
    const int status = spec.parse(&line);
    EXPECT_EQ(status_severity(status), 1);
    EXPECT_EQ(status % 100000, HVErrC_FileLineInvalid);
    EXPECT_EQ(HVError::instance()->current_detail()->message(1), "S:1: error  Unknown symbol \"bogus\"");
}

TEST_F(SpecLanguage, SystemValuesTakeNoConstraint) {
    HVObjectSpec spec("S");
    // The variable has to be there before the parse. Without it the statement would stop at the
    // lookup with "Could not find the variable start." and not reach the check for system values.
    spec.add_var_spec(spectest::system_value("start"));
    const Parsed parsed = parse_into(spec, "constrain $<start> date;");
    EXPECT_EQ(parsed.message, "S:1: error  The variable start is a system value and cannot have constraints.");
}

// Bases are merged after the parse, so their variables are not there yet.
TEST_F(SpecLanguage, InheritedVariablesCannotBeMarkedInTheText) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "inherits Base;\nprivate $<a>;");
    EXPECT_EQ(parsed.message, "S:2: error  Could not find the variable a.");
}

TEST_F(SpecLanguage, SourceFilePositionsCountFromTheSpecsLine) {
    HVObjectSpec spec("S");
    spec.set_source("D.def", 10);
    const Parsed parsed = parse_into(spec, "baseOnly;\n\nx;");
    EXPECT_EQ(parsed.message, "D.def:13: error  Unknown symbol \"x\"");
    EXPECT_EQ(parsed.errorLine, 3);
}

// The position is made in a buffer of 512 bytes: a longer one is cut at 511.
TEST_F(SpecLanguage, LongPositionsAreCutAtTheirBuffer) {
    HVObjectSpec spec("S");
    // With 600 characters the file name alone fills the buffer: 511 bytes of it and the closing
    // zero. The line number and the word "error" are cut off, while the blank before "Unknown" is
    // added after the position and so survives.
    const std::string fileName(600, 'f');
    spec.set_source(fileName, 1);
    const Parsed parsed = parse_into(spec, "x;");
    EXPECT_EQ(parsed.message, std::string(511, 'f') + " Unknown symbol \"x\"");
}

TEST_F(SpecLanguage, EmptyAndCommentTextsAddNothing) {
    // Covers blanks without a statement, a ";" inside a comment, an indented comment, and a
    // comment ended by the end of the text instead of a line end.
    const char* const texts[] = {"", "  \n\t\n", "# only a comment", "# one\n# two;\n  # three\n", "#"};
    for (const char* text : texts) {
        HVObjectSpec spec("S");
        const Parsed parsed = parse_into(spec, text);
        EXPECT_EQ(parsed.status, HVErrC_ok) << text;
        // The value -1 means that no line failed. It differs from every real line, as these count
        // from 1.
        EXPECT_EQ(parsed.errorLine, -1) << text;
        // Counts cannot be negative, so a sum of 0 shows that each of the four is 0.
        EXPECT_EQ(spec.var_spec_count() + spec.child_count() + spec.inherit_count() + spec.script_count(), 0)
            << text;
    }
}

// A comment of one blank is still a comment: the next statement stays whole.
TEST_F(SpecLanguage, OneBlankCommentLeavesTheNextStatement) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "# \n$[a] = ${B};");
    EXPECT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    // The count is the real check. Had the comment swallowed the next line, the parse would still
    // have returned ok, but with no child.
    ASSERT_EQ(spec.child_count(), 1);
}

TEST_F(SpecLanguage, TheFirstFailingStatementEndsTheParseAndKeepsEarlierWork) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "inherits A;\nbogus;\ninherits B;");
    EXPECT_EQ(parsed.errorLine, 2);
    ASSERT_EQ(spec.inherit_count(), 1);
    EXPECT_EQ(spec.inherit_at(0), "A");
}

// Statements end at ";", not at the line end, so two may share a line, and a blank before the ";"
// is allowed. The parse does not drop the second "inherits A": the list holds A, B, A in text
// order.
TEST_F(SpecLanguage, InheritsAndFlags) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "inherits A ;\ninherits B;inherits A;\nbaseOnly;\ndefunct ;");
    ASSERT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    ASSERT_EQ(spec.inherit_count(), 3);
    EXPECT_EQ(spec.inherit_at(0), "A");
    EXPECT_EQ(spec.inherit_at(1), "B");
    EXPECT_EQ(spec.inherit_at(2), "A");
    EXPECT_TRUE(spec.is_base_only());
    EXPECT_TRUE(spec.is_defunct());
}

TEST_F(SpecLanguage, BuiltInDefaultText) {
    HVObjectSpec spec("Default");
    const Parsed parsed = parse_into(
        spec, "# Default objects can also have default objects as children\n$[Object] = ${Default}[];\n");
    ASSERT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    ASSERT_EQ(spec.child_count(), 1);
    const HVObjectSpecChild* child = spec.child_at(0);
    EXPECT_EQ(child->member_tag(), "Object");
    EXPECT_EQ(child->spec_name(), "Default");
    EXPECT_EQ(child->default_spec_name(), "");
    EXPECT_FALSE(child->is_mandatory());
    EXPECT_TRUE(child->is_array());
    EXPECT_FALSE(child->is_add_create());
    EXPECT_EQ(child->line_no(), 2);
    // The parse stores the names of the specs but does not look them up, so both ids still hold
    // -1, their unset value.
    EXPECT_EQ(child->spec_id(), -1);
    EXPECT_EQ(child->default_spec_id(), -1);
}

// Without a marker a child is mandatory and single. "[]" and "[^]" make it an optional array,
// "[+]" a mandatory array and "[-]" an optional single child; "[^]" alone also sets the add-create
// flag.
TEST_F(SpecLanguage, ChildKindMarkersSetTheThreeFlags) {
    struct Case {
        const char* marker;
        // The rows below give the flags in this order.
        bool mandatory, array, addCreate;
    };
    const Case cases[] = {{"", true, false, false},
                          {"[]", false, true, false},
                          {"[+]", true, true, false},
                          {"[^]", false, true, true},
                          {"[-]", false, false, false}};
    for (const Case& c : cases) {
        HVObjectSpec spec("S");
        const Parsed parsed = parse_into(spec, std::string("\n  $[ notes ] = ${ Note = PlainNote } ") + c.marker + " ;");
        ASSERT_EQ(parsed.status, HVErrC_ok) << c.marker << parsed.message;
        ASSERT_EQ(spec.child_count(), 1);
        const HVObjectSpecChild* child = spec.child_at(0);
        EXPECT_EQ(child->member_tag(), "notes");
        EXPECT_EQ(child->spec_name(), "Note");
        EXPECT_EQ(child->default_spec_name(), "PlainNote");
        EXPECT_EQ(child->is_mandatory(), c.mandatory) << c.marker;
        EXPECT_EQ(child->is_array(), c.array) << c.marker;
        EXPECT_EQ(child->is_add_create(), c.addCreate) << c.marker;
        EXPECT_EQ(child->line_no(), 2);
    }
}

// Unlike variables, where a second definition changes the first, children are appended without a
// look at their tag. A lookup by tag returns the earliest, so "a" gives B and not C.
TEST_F(SpecLanguage, RepeatedMemberTagsAreAllKept) {
    HVObjectSpec spec("S");
    ASSERT_EQ(parse_into(spec, "$[a] = ${B};\n$[a] = ${C};").status, HVErrC_ok);
    ASSERT_EQ(spec.child_count(), 2);
    EXPECT_EQ(spec.find_child("a")->spec_name(), "B");
}

// A text that defines one variable, perhaps twice, and the state the variable must have
// afterwards.
struct VariableCase {
    const char* text;
    // Includes the part after the colon: "$<a:b>" is a variable of its own with the tag "a:b", not
    // a property of "a".
    const char* tag;
    const char* specText;
    // Set by eval, prompt and auto in this order; init sets none of them.
    bool derived, prompt, autoValue;
};

TEST_F(SpecLanguage, VariableKinds) {
    // A raw block loses the line end after its opening and the one before its closing mark, and
    // neighbouring strings are joined without a blank. The text given to prompt does not become
    // the value. In the rows with two definitions, eval after prompt clears the prompt flag, while
    // prompt after eval clears the derived flag but keeps the value "1".
    const VariableCase cases[] = {
        {"$<a> = init(\"Hello $<b>\");", "a", "Hello $<b>", false, false, false},
        {"$<a> = init();", "a", "", false, false, false},
        {"$<a> = eval(\"$=(1+2)\");", "a", "$=(1+2)", true, false, false},
        {"$<a> = auto(\"0001\");", "a", "0001", false, false, true},
        {"$<a> = prompt(\"Your name\");", "a", "", false, true, false},
        {"$<a:b> = init(\"x\");", "a:b", "x", false, false, false},
        {"$<a> = init(>\"\nline one\nline two\"<);", "a", "line one\nline two", false, false, false},
        {"$<a> = init(\"one\" \"two\");", "a", "onetwo", false, false, false},
        // A later definition changes the first: init clears derived only.
        {"$<a> = prompt();\n$<a> = init(\"x\");", "a", "x", false, true, false},
        {"$<a> = auto(\"1\");\n$<a> = init(\"2\");", "a", "2", false, false, true},
        {"$<a> = prompt();\n$<a> = eval(\"1\");", "a", "1", true, false, false},
        {"$<a> = eval(\"1\");\n$<a> = prompt();", "a", "1", false, true, false},
    };
    for (const VariableCase& c : cases) {
        HVObjectSpec spec("S");
        const Parsed parsed = parse_into(spec, c.text);
        ASSERT_EQ(parsed.status, HVErrC_ok) << c.text << parsed.message;
        // Holds for the rows with two definitions as well: the second one updates the existing
        // variable and adds no other.
        ASSERT_EQ(spec.var_spec_count(), 1) << c.text;
        const HVVarSpec* v = spec.var_spec_at(0);
        EXPECT_EQ(v->tag(), c.tag) << c.text;
        EXPECT_EQ(v->spec(), c.specText) << c.text;
        EXPECT_EQ(v->is_derived(), c.derived) << c.text;
        EXPECT_EQ(v->is_prompt(), c.prompt) << c.text;
        EXPECT_EQ(v->is_auto(), c.autoValue) << c.text;
        EXPECT_FALSE(v->is_sys_value()) << c.text;
        EXPECT_FALSE(v->is_private()) << c.text;
        // The letter for no constraint, the same one that "constrain $<a> none;" sets.
        EXPECT_EQ(v->constraint(), 'n') << c.text;
        EXPECT_EQ(v->constraint_param(), "") << c.text;
    }
}

// The definition of "amount" fills the variable added beforehand, so three statements give three
// variables and not four. "amount:total" becomes a system value because the part before its colon
// names one. "b:c" does not, as there is no system value "b".
TEST_F(SpecLanguage, SystemValuesAreDefinedInPlaceAndPassToTheirVariants) {
    HVObjectSpec spec("S");
    spec.add_var_spec(spectest::system_value("amount"));
    const Parsed parsed = parse_into(spec, "$<amount> = init(\"0\");\n$<amount:total> = eval(\"1\");\n$<b:c> = init();");
    ASSERT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    ASSERT_EQ(spec.var_spec_count(), 3);
    EXPECT_EQ(spec.var_spec_at(0)->tag(), "amount");
    EXPECT_EQ(spec.var_spec_at(0)->spec(), "0");
    EXPECT_TRUE(spec.var_spec_at(0)->is_sys_value());
    EXPECT_EQ(spec.var_spec_at(1)->tag(), "amount:total");
    EXPECT_TRUE(spec.var_spec_at(1)->is_sys_value());
    EXPECT_TRUE(spec.var_spec_at(1)->is_derived());
    EXPECT_FALSE(spec.var_spec_at(2)->is_sys_value());
}

// The variable exists once its name is read, even when the rest then fails.
TEST_F(SpecLanguage, AVariableNamedBeforeAFaultStays) {
    HVObjectSpec spec("S");
    // The result is dropped on purpose: this text fails, and its message is checked in
    // message_cases.
    parse_into(spec, "$<a> init();");
    ASSERT_EQ(spec.var_spec_count(), 1);
    EXPECT_EQ(spec.var_spec_at(0)->tag(), "a");
}

// The list is separated by commas; without one, the second name is refused as a missing end of
// line. Variable c is defined but not listed, which shows that the mark does not spread to the
// others.
TEST_F(SpecLanguage, PrivateMarksEveryListedVariable) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "$<a> = init();$<b> = init();$<c> = init();\nprivate $<a>, $<b>;");
    ASSERT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    EXPECT_TRUE(spec.find_var_spec("a")->is_private());
    EXPECT_TRUE(spec.find_var_spec("b")->is_private());
    EXPECT_FALSE(spec.find_var_spec("c")->is_private());
}

// The type word is compared without regard to case and kept as one lower-case letter, so "CHOICE"
// and "Choice" both give 'c'. A missing parameter gives an empty string. The parameter is stored
// as written: "${Person}" inside it does not define a child.
TEST_F(SpecLanguage, ConstraintsTakeTheirTypeInAnyCaseAndAnOptionalParameter) {
    struct Case {
        const char* statement;
        int constraint;
        const char* parameter;
    };
    const Case cases[] = {
        {"constrain $<a> CHOICE \"x,y\";", 'c', "x,y"},
        {"constrain $<a> Choice;", 'c', ""},
        {"constrain $<a> int \"%05d\" ;", 'i', "%05d"},
        {"constrain $<a> float ;", 'f', ""},
        {"constrain $<a> reference >\"${Person} $<name>\"<;", 'r', "${Person} $<name>"},
        {"constrain $<a> none;", 'n', ""},
    };
    for (const Case& c : cases) {
        HVObjectSpec spec("S");
        const Parsed parsed = parse_into(spec, std::string("$<a> = init();\n") + c.statement);
        ASSERT_EQ(parsed.status, HVErrC_ok) << c.statement << parsed.message;
        EXPECT_EQ(spec.find_var_spec("a")->constraint(), c.constraint) << c.statement;
        EXPECT_EQ(spec.find_var_spec("a")->constraint_param(), c.parameter) << c.statement;
    }
}

// Within a raw block a plain quote does not end the script, so the quotes around x stay in it;
// only a quote followed by "<" closes the block. The shortcut stands between name and script. Both
// scripts named "tidy" are kept, as the parse does not match scripts by name.
TEST_F(SpecLanguage, ScriptsWithShortcutsAndRawBlocks) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec,
                                     "@Script on_edit @Shortcut F5 >\"\nvar a = \"x\";\nprint(a);\"<;\n"
                                     "@Script tidy \"go()\";\n@Script tidy \" \";");
    ASSERT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    ASSERT_EQ(spec.script_count(), 3);
    EXPECT_EQ(spec.script_at(0)->name(), "on_edit");
    EXPECT_EQ(spec.script_at(0)->shortcut(), "F5");
    EXPECT_EQ(spec.script_at(0)->script(), "var a = \"x\";\nprint(a);");
    EXPECT_EQ(spec.script_at(1)->name(), "tidy");
    EXPECT_EQ(spec.script_at(1)->shortcut(), "");
    EXPECT_EQ(spec.script_at(1)->script(), "go()");
    // A one-blank script is a script, not a missing one.
    EXPECT_EQ(spec.script_at(2)->script(), " ");
}

// Line numbers of later statements count the line ends inside a raw block.
TEST_F(SpecLanguage, LinesAfterARawBlockCountItsLineEnds) {
    HVObjectSpec spec("S");
    const Parsed parsed = parse_into(spec, "@Script s >\"\nA\nB\"<;\nbogus;");
    EXPECT_EQ(parsed.errorLine, 4);
    EXPECT_EQ(parsed.message, "S:4: error  Unknown symbol \"bogus\"");
    ASSERT_EQ(spec.script_count(), 1);
    EXPECT_EQ(spec.script_at(0)->script(), "A\nB");
}

}  // namespace
