// Object specs and child definitions: text form, definition blocks, merging
// bases, renaming, copying and the edit cycle.
#include <gtest/gtest.h>

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/spectestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using spectest::parse_into;

// Shared by the plain tests and by SpecMerge below, which adds two specs to it.
class SpecObject : public spectest::SpecTest {};

// Reads a new object from its stored text and hands it over as a T. The result is null if the text
// holds an object of another class, so callers test the pointer before they use it.
template <class T>
std::unique_ptr<T> read_as(const std::string& text) {
    // Starts as null so that a read that makes no object gives a null result. The failed EXPECT
    // below does not leave the function.
    HVObject* read = nullptr;
    const int status = HVObject::read_new_from_text(text, &read, 0);
    EXPECT_FALSE(is_error(status));
    std::unique_ptr<HVObject> object(read);
    T* typed = dynamic_cast<T*>(object.get());
    // Ownership passes to the typed pointer only when the cast succeeded. Otherwise the first
    // pointer keeps the object and deletes it on return, so it neither leaks nor is deleted twice.
    if (typed != nullptr) object.release();
    return std::unique_ptr<T>(typed);
}

// The tests compare specs by this stored form. Whatever is not stored, such as definitions, spec
// ids and the source position, does not show in it and needs checks of its own.
std::string text_of(const HVObject& object) {
    std::string text;
    object.write_to_text(text, 0);
    return text;
}

// Only the name, the flags, the inherited names, the text and the record
// part are stored; the scripts travel with the record part.
TEST_F(SpecObject, StoredFormReadsAndWritesBackByteForByte) {
    const std::string stored = hvtest::read_file(HV_TEST_DATA("spec/stored.txt"));
    std::unique_ptr<HVObjectSpec> spec = read_as<HVObjectSpec>(stored);
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->name(), "Prayer");
    EXPECT_TRUE(spec->is_base_only());
    EXPECT_FALSE(spec->is_defunct());
    ASSERT_EQ(spec->inherit_count(), 2);
    // The inherited names come from their own stored entries and not from the text, which mentions
    // Default but not Base.
    EXPECT_EQ(spec->inherit_at(0), "Default");
    EXPECT_EQ(spec->inherit_at(1), "Base");
    EXPECT_EQ(spec->text(), "inherits Default;\n$<a> = init(\"x\");\n");
    EXPECT_EQ(spec->id(), 7);
    ASSERT_EQ(spec->script_count(), 1);
    EXPECT_EQ(spec->script_at(0)->name(), "on_edit");
    // Reading does not parse the text: it defines $<a>, yet there is no variable until a parse is
    // run.
    EXPECT_EQ(spec->var_spec_count(), 0);
    EXPECT_EQ(spec->child_count(), 0);
    EXPECT_EQ(text_of(*spec), stored);
}

// The id and the scripts of the record part are missing from the output as long as they are not
// set, while the spec's own entries are written even when empty or 0.
TEST_F(SpecObject, ADefaultSpecWritesItsOwnEntriesOnly) {
    EXPECT_EQ(text_of(HVObjectSpec()), "{HVObjectSpec\n!name!\n!baseOnly!0\n!defunct!0\n!text!\n}\n");
}

// Definitions found in a stored spec are read, never written; the source
// position is not stored at all.
TEST_F(SpecObject, StoredDefinitionsAreReadButNotWritten) {
    const std::string stored = hvtest::read_file(HV_TEST_DATA("spec/with_definitions.txt"));
    std::unique_ptr<HVObjectSpec> spec = read_as<HVObjectSpec>(stored);
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->var_spec_count(), 1);
    EXPECT_EQ(spec->var_spec_at(0)->tag(), "name");
    ASSERT_EQ(spec->child_count(), 1);
    EXPECT_EQ(spec->child_at(0)->member_tag(), "notes");
    // Written again, the spec has lost its variable and its child. Definitions have to come from
    // parsing the text, so a stored spec must not be relied on to carry them.
    EXPECT_EQ(text_of(*spec), "{HVObjectSpec\n!name!Person\n!baseOnly!0\n!defunct!0\n!text!\n}\n");
}

// The position is lost on the way through the stored text, whereas the copy constructor keeps it,
// as CopiesAreDeep shows.
TEST_F(SpecObject, ReadingForgetsTheSourcePosition) {
    HVObjectSpec spec("Person");
    spec.set_text("baseOnly;\n");
    spec.set_source("people.def", 12);
    HVObjectSpec copy;
    ASSERT_EQ(copy.read_from_text(text_of(spec), 0), HVErrC_ok);
    EXPECT_EQ(copy.name(), "Person");
    EXPECT_EQ(copy.text(), "baseOnly;\n");
    EXPECT_EQ(copy.file_name(), "");
    EXPECT_EQ(copy.file_line(), 0);
}

TEST_F(SpecObject, ANestedBlockOfAnotherClassFailsTheRead) {
    // The braces match and the script block is complete, so the class of the nested block is the
    // only thing wrong.
    const std::string text = "{HVObjectSpec\n!name!P\n@child\n{HVDBScript\n!name!x\n}\n}\n";
    HVObjectSpec spec;
    EXPECT_EQ(hvtest::thrown_message([&] { spec.read_from_text(text, 0); }), "Object read failed.");
}

TEST_F(SpecObject, ChildStoresNamesAndFlagsOnly) {
    const HVObjectSpecChild child("Note", "PlainNote", "notes", true, false, true, 4);
    const std::string expected = "{HVObjectSpecChild\n!N!Note\n!E!PlainNote\n!M!notes\n!D!1\n!A!0\n!C!1\n}\n";
    EXPECT_EQ(text_of(child), expected);
    std::unique_ptr<HVObjectSpecChild> read = read_as<HVObjectSpecChild>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->spec_name(), "Note");
    EXPECT_EQ(read->default_spec_name(), "PlainNote");
    EXPECT_EQ(read->member_tag(), "notes");
    EXPECT_TRUE(read->is_mandatory());
    EXPECT_FALSE(read->is_array());
    EXPECT_TRUE(read->is_add_create());
    EXPECT_EQ(read->spec_id(), -1);
    EXPECT_EQ(read->default_spec_id(), -1);
    EXPECT_EQ(read->line_no(), -1);
    EXPECT_EQ(text_of(HVObjectSpecChild()), "{HVObjectSpecChild\n!N!\n!E!\n!M!\n!D!0\n!A!0\n!C!0\n}\n");
}

// The counterpart of the stored form: a copy made in memory also takes over the resolved ids and
// the line.
TEST_F(SpecObject, ChildCopiesKeepIdsAndLine) {
    HVObjectSpecChild child("Note", "", "notes", false, true, false, 9);
    child.set_spec_id(4);
    child.set_default_spec_id(5);
    const HVObjectSpecChild copy(child);
    EXPECT_EQ(copy.spec_id(), 4);
    EXPECT_EQ(copy.default_spec_id(), 5);
    EXPECT_EQ(copy.line_no(), 9);
    EXPECT_EQ(copy.member_tag(), "notes");
}

// With a source object, create makes a copy of it; with null it makes an empty object. A source of
// the other class is refused with an error.
TEST_F(SpecObject, CreateFunctionsCopyTheirOwnClassOnly) {
    const HVObjectSpec spec("Person");
    const HVObjectSpecChild child;
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVObjectSpec::create(&made, &child); }),
              "Dynamic cast to HVObjectSpec failed.");
    EXPECT_EQ(hvtest::thrown_message([&] { HVObjectSpecChild::create(&made, &spec); }),
              "Dynamic cast to HVObjectSpecChild failed.");
    // Neither refused call has touched the output pointer.
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(HVObjectSpec::create(&made, &spec), HVErrC_ok);
    // The copy must have an owner before the next call puts another object into the same pointer,
    // or it would be lost.
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVObjectSpec&>(*copy).name(), "Person");
    ASSERT_EQ(HVObjectSpec::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(dynamic_cast<HVObjectSpec&>(*fresh).name(), "");
}

TEST_F(SpecObject, ASpecTakesNoSpecAndNoScriptEvents) {
    const HVObjectSpec spec("S");
    EXPECT_FALSE(spec.uses_specs());
    EXPECT_FALSE(spec.accepts_script_events());
}

// A block is a rule of 72 "#", a line with "{" and the name, the text, and "}" on a line of its
// own. A line end is added only if the text lacks one: the first text ends in one and gets no
// second, the next gets one, and an empty text leaves no blank line.
TEST_F(SpecObject, DefinitionBlocksByteForByte) {
    const std::string rule(72, '#');
    struct Case {
        const char* text;
        std::string block;
    };
    const Case cases[] = {
        {"$<a> = init();\n", rule + "\n{Person\n$<a> = init();\n}\n"},
        {"# one\n$<a> = init();", rule + "\n{Person\n# one\n$<a> = init();\n}\n"},
        {"", rule + "\n{Person\n}\n"},
    };
    for (const Case& c : cases) {
        HVObjectSpec spec("Person");
        spec.set_text(c.text);
        std::ostringstream out;
        EXPECT_EQ(spec.write_definition(out), HVErrC_ok);
        EXPECT_EQ(out.str(), c.block) << c.text;
    }
}

// A reference is replaced where the name is followed directly by ";" after inherits, or stands
// alone between "${" and "}". A blank before the ";" or a default after "=" leaves it as it is,
// and so does a longer name such as "Older" or "OldX" that merely begins with the old one.
TEST_F(SpecObject, RenamingRewritesOnlyExactReferences) {
    struct Case {
        const char* text;
        const char* renamed;
    };
    const Case cases[] = {
        {"inherits Old;\n$[a] = ${Old};\n$[b] = ${Old}[];", "inherits New;\n$[a] = ${New};\n$[b] = ${New}[];"},
        {"inherits Old ;", "inherits Old ;"},
        {"$[a] = ${Old=Dflt};\n$[b] = ${Parent=Old};", "$[a] = ${Old=Dflt};\n$[b] = ${Parent=Old};"},
        {"inherits Older;\n$[a] = ${OldX};", "inherits Older;\n$[a] = ${OldX};"},
    };
    for (const Case& c : cases) {
        HVObjectSpec spec("S");
        spec.set_text(c.text);
        EXPECT_EQ(spec.rename_references("Old", "New"), HVErrC_ok);
        EXPECT_EQ(spec.text(), c.renamed) << c.text;
    }
}

TEST_F(SpecObject, SpecNamesOfOtherCharactersParseNothing) {
    // An empty name passes the check, since it holds no character that is refused.
    const char* const goodNames[] = {"Pray_Item2", ""};
    for (const char* name : goodNames) {
        HVObjectSpec spec(name);
        EXPECT_EQ(parse_into(spec, "$<a> = init();").status, HVErrC_ok) << name;
    }
    // The last name is "Caf" and an accented e in UTF-8. Its two bytes lie outside ASCII, so
    // letter here means an unaccented one.
    const char* const badNames[] = {"My Spec", "a-b", "Caf\xc3\xa9"};
    for (const char* name : badNames) {
        HVObjectSpec spec(name);
        const spectest::Parsed parsed = parse_into(spec, "$<a> = init();");
        EXPECT_EQ(status_severity(parsed.status), 1) << name;
        EXPECT_EQ(parsed.message, std::string("The \"") + name +
                                      "\" spec name is invalid - It should only contain letters, "
                                      "numbers or the \"_\" character");
        // The name is checked before the text is read. There is no failing line to report, and the
        // statement, though valid, adds no variable.
        EXPECT_EQ(parsed.errorLine, -1);
        EXPECT_EQ(spec.var_spec_count(), 0);
    }
}

// The build's order, done by hand: each base built and merged before the spec
// that inherits it.
class SpecMerge : public SpecObject {
protected:
    // Afterwards B holds x as "bx" and y as "ay", the children c and d, both of spec B, and the
    // scripts s and t, both "b". It takes only y from A, because it defines x, c and s itself.
    void SetUp() override {
        SpecObject::SetUp();
        ASSERT_EQ(parse_into(a, "$<x> = init(\"ax\");\n$<y> = init(\"ay\");\n$[c] = ${A};\n@Script s \"a\";").status,
                  HVErrC_ok);
        ASSERT_EQ(parse_into(b, "inherits A;\n$<x> = init(\"bx\");\n$[c] = ${B};\n$[d] = ${B};\n"
                                "@Script s \"b\";\n@Script t \"b\";")
                      .status,
                  HVErrC_ok);
        // "inherits A" in the text only records the name; this call brings the definitions in. It
        // comes after B's own parse, so that B's definitions are already there and win.
        b.merge_inherited(a);
    }
    // New for each test, so a test may clear or change them without affecting the next.
    HVObjectSpec a{"A"};
    HVObjectSpec b{"B"};
};

TEST_F(SpecMerge, NearerDefinitionsWinAndTheAncestryGrows) {
    HVObjectSpec c("C");
    ASSERT_EQ(parse_into(c, "inherits B;\n$<x> = init(\"cx\");\n$<w> = init();").status, HVErrC_ok);
    // B already holds what it took from A, so this one merge also brings in y and the name A. The
    // spec's own variables x and w keep their places and y is added behind them.
    EXPECT_EQ(c.merge_inherited(b), HVErrC_ok);
    ASSERT_EQ(c.inherit_count(), 2);
    EXPECT_EQ(c.inherit_at(0), "B");
    EXPECT_EQ(c.inherit_at(1), "A");
    ASSERT_EQ(c.var_spec_count(), 3);
    EXPECT_EQ(c.var_spec_at(0)->tag(), "x");
    EXPECT_EQ(c.var_spec_at(0)->spec(), "cx");
    EXPECT_EQ(c.var_spec_at(1)->tag(), "w");
    EXPECT_EQ(c.var_spec_at(2)->tag(), "y");
    EXPECT_EQ(c.var_spec_at(2)->spec(), "ay");
    ASSERT_EQ(c.child_count(), 2);
    EXPECT_EQ(c.find_child("c")->spec_name(), "B");
    EXPECT_EQ(c.find_child("d")->spec_name(), "B");
    ASSERT_EQ(c.script_count(), 2);
    EXPECT_EQ(c.script_at(0)->name(), "s");
    EXPECT_EQ(c.script_at(0)->script(), "b");
    EXPECT_EQ(c.script_at(1)->name(), "t");
    // Merged definitions are copies: the base can be rebuilt without touching them.
    EXPECT_NE(c.var_spec_at(2), b.find_var_spec("y"));
    // Emptying the base shows more than the differing pointers do: the merged variable still has
    // its value once its source is gone.
    b.clear_definitions();
    EXPECT_EQ(c.var_spec_at(2)->spec(), "ay");
}

// A name that is already present is skipped, so both extra merges find nothing to add. The text
// covers the inherited names and the scripts; variables and children are not stored and are
// therefore counted separately.
TEST_F(SpecMerge, MergingAgainOrMergingItselfAddsNothing) {
    HVObjectSpec c("C");
    ASSERT_EQ(parse_into(c, "inherits B;").status, HVErrC_ok);
    c.merge_inherited(b);
    const std::string once = text_of(c);
    const int variables = c.var_spec_count();
    const int children = c.child_count();
    c.merge_inherited(b);
    c.merge_inherited(c);
    EXPECT_EQ(c.var_spec_count(), variables);
    EXPECT_EQ(c.child_count(), children);
    EXPECT_EQ(text_of(c), once);
}

// A system value without a definition does not count as a nearer one, so x takes "bx" from B. The
// parse gave y a definition of its own, and that one stays.
TEST_F(SpecMerge, ABareSystemValueTakesTheBasesDefinition) {
    HVObjectSpec c("C");
    c.add_var_spec(spectest::system_value("x"));
    c.add_var_spec(spectest::system_value("y"));
    ASSERT_EQ(parse_into(c, "inherits B;\n$<y> = init(\"cy\");").status, HVErrC_ok);
    c.merge_inherited(b);
    EXPECT_EQ(c.find_var_spec("x")->spec(), "bx");
    EXPECT_EQ(c.find_var_spec("y")->spec(), "cy");
}

// What the parse produces is removed, including the base-only flag, while what a new parse needs
// is kept.
TEST_F(SpecMerge, ClearingKeepsNameTextAndSource) {
    b.set_source("b.def", 3);
    b.set_base_only(true);
    EXPECT_EQ(b.clear_definitions(), HVErrC_ok);
    EXPECT_EQ(b.var_spec_count() + b.child_count() + b.inherit_count() + b.script_count(), 0);
    EXPECT_FALSE(b.is_base_only());
    EXPECT_EQ(b.name(), "B");
    EXPECT_EQ(b.file_name(), "b.def");
    EXPECT_EQ(b.file_line(), 3);
    // The 11 characters are the whole first statement of B's text.
    EXPECT_EQ(b.text().substr(0, 11), "inherits A;");
}

TEST_F(SpecMerge, CopiesAreDeep) {
    b.set_source("b.def", 3);
    const HVObjectSpec copy(b);
    EXPECT_EQ(copy.name(), "B");
    EXPECT_EQ(copy.text(), b.text());
    EXPECT_EQ(copy.file_name(), "b.def");
    EXPECT_EQ(copy.file_line(), 3);
    ASSERT_EQ(copy.var_spec_count(), b.var_spec_count());
    ASSERT_EQ(copy.child_count(), b.child_count());
    EXPECT_EQ(copy.inherit_count(), b.inherit_count());
    EXPECT_EQ(copy.script_count(), b.script_count());
    // Different addresses but equal content: each copy owns its definitions, so neither spec can
    // change those of the other.
    EXPECT_NE(copy.var_spec_at(0), b.var_spec_at(0));
    EXPECT_TRUE(*copy.var_spec_at(0) == *b.var_spec_at(0));
    EXPECT_NE(copy.child_at(0), b.child_at(0));
    EXPECT_EQ(copy.child_at(0)->member_tag(), b.child_at(0)->member_tag());
}

// In "${Note=Plain}" the spec before the "=" counts as a reference and the default after it does
// not. The names read by the parse are enough for this; B has not been merged here.
TEST_F(SpecMerge, ReferencesCountInheritedAndChildSpecsNotDefaults) {
    HVObjectSpec c("C");
    ASSERT_EQ(parse_into(c, "inherits B;\n$[n] = ${Note=Plain};").status, HVErrC_ok);
    EXPECT_TRUE(c.refers_to("B"));
    EXPECT_TRUE(c.refers_to("Note"));
    EXPECT_FALSE(c.refers_to("Plain"));
    EXPECT_FALSE(c.refers_to("C"));
}

TEST_F(SpecObject, TheFirstDefinitionOfANameKeepsItsPlace) {
    HVObjectSpec spec("S");
    spec.add_var_spec(spectest::system_value("x"));
    // The second variable has the same tag and is not taken, so the value stays empty instead of
    // "other". A repeated definition in the text differs: it changes the variable that is there.
    spec.add_var_spec(new HVVarSpec("x", "other", true, false, false, false, false, 'n', ""));
    ASSERT_EQ(spec.var_spec_count(), 1);
    EXPECT_EQ(spec.var_spec_at(0)->spec(), "");
    // An index outside the list, too high or negative, gives null, or an empty string for
    // inherited names, so callers may probe without checking the count first.
    EXPECT_EQ(spec.var_spec_at(5), nullptr);
    EXPECT_EQ(spec.child_at(-1), nullptr);
    EXPECT_EQ(spec.inherit_at(0), "");
}

// Each stored field, set during an edit, is back as it was after a cancel.
TEST_F(SpecObject, CancelRestoresEveryStoredField) {
    // One change for each stored field, each tried on a new spec, so that a field which is not
    // restored cannot be hidden by another.
    const std::function<void(HVObjectSpec&)> changes[] = {
        [](HVObjectSpec& s) { s.set_name("Other"); },
        [](HVObjectSpec& s) { s.set_text("baseOnly;\n"); },
        [](HVObjectSpec& s) { s.set_base_only(true); },
        [](HVObjectSpec& s) { s.set_defunct(true); },
        [](HVObjectSpec& s) { s.add_inherit("Base"); },
        [](HVObjectSpec& s) { s.add_script(new HVDBScript("on_edit", "x()", "")); },
    };
    for (const auto& change : changes) {
        HVObjectSpec spec("Person");
        const std::string before = text_of(spec);
        // The edit has to begin before the change, as the cancel goes back to the state at this
        // point.
        ASSERT_EQ(spec.begin_edit(1, false), HVErrC_ok);
        change(spec);
        // Makes sure that the change shows in the stored form. Without this, a change without
        // effect would pass the comparison after the cancel.
        ASSERT_NE(text_of(spec), before);
        ASSERT_EQ(spec.cancel_edit(), HVErrC_ok);
        EXPECT_EQ(text_of(spec), before);
        EXPECT_FALSE(spec.is_locked());
    }
}

}  // namespace
