// A record's variables as form fields by their constraint letter, and edited
// fields written back in their stored form.
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/hvdentry.h"

namespace {

// An entry with one variable of each given constraint letter.
struct VarEntry {
    // The letter and parameter are set before the entry gets the variable. The returned pointer
    // lets a test chain a flag onto the call, as in add(...)->set_private(true).
    HVVariable* add(const std::string& tag, const std::string& value, int letter, const std::string& param = "") {
        auto* variable = new HVVariable(tag, value, true);
        variable->set_constraint(letter);
        variable->set_constraint_param(param);
        return entry.add_variable(variable);
    }
    HVDEntry entry;
};

// One entry and one form serve a whole test, so fields from earlier calls stay in the form while
// later ones are added. Tests that look only at the form's items never build it.
class VarFields : public dbwintest::DBWindowTest {
protected:
    VarFields() : DBWindowTest("dbvars"), form(nullptr) {}
    // The result is HVErrC_ok even when no field was added, so a test must also look at the form
    // through find_item or count.
    int show(const std::string& tag, bool readOnly = false, bool includeFlagged = false) {
        return HVDBManagerQt::add_variable_item(database.get(), &vars.entry, false, tag, std::string(), includeFlagged,
                                                &form, readOnly, false);
    }
    // Members are destroyed in reverse order: the form goes first, then the entry whose variables
    // it shows, then the database.
    std::unique_ptr<HVDatabase> database = hvtest::loaded_database();
    VarEntry vars;
    HVFormQt form;
};

TEST_F(VarFields, EachLetterGivesItsField) {
    const struct {
        int letter;
        const char* value;
        const char* param;
        int type;
    } cases[] = {
        {'b', "1", "", HVFormItemQt::TypeCheck},       {'c', "b", "a,b,c", HVFormItemQt::TypeChoice},
        {'d', "1 Jan 2026", "", HVFormItemQt::TypeDate}, {'f', "2.5", "%.2f", HVFormItemQt::TypeReal},
        {'i', "7", "%d", HVFormItemQt::TypeInteger},     {'l', "10, 20", "", HVFormItemQt::TypeLocation},
        {'n', "plain", "", HVFormItemQt::TypeText},      {'w', "words", "", HVFormItemQt::TypeText},
        {'p', "/tmp/x", "", HVFormItemQt::TypeFile},     {'u', "1:30", "", HVFormItemQt::TypeDuration},
    };
    for (const auto& c : cases) {
        // The cast turns the letter's code back into a character, so 'b' gives the tag v_b;
        // std::to_string would give v_98.
        const std::string tag = std::string("v_") + static_cast<char>(c.letter);
        vars.add(tag, c.value, c.letter, c.param);
        ASSERT_EQ(show(tag), HVErrC_ok);
        const HVFormItemQt* item = form.find_item(tag);
        // This has to be an ASSERT, since the next line dereferences the item.
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_EQ(item->data_type(), c.type) << tag;
    }
    // The choices come from the constraint parameter "a,b,c" split at its commas, not from the
    // value "b".
    EXPECT_EQ(form.find_item("v_c")->choices(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(VarFields, DerivedProvidedOrReadOnlyShowPlainText) {
    // Both variables carry the letter 'i', which otherwise gives an integer field. The derived
    // flag overrides it for "sum", the readOnly argument for "ro".
    vars.add("sum", "12", 'i', "%d")->set_derived(true);
    vars.add("ro", "3", 'i', "%d");
    ASSERT_EQ(show("sum"), HVErrC_ok);
    ASSERT_EQ(show("ro", true), HVErrC_ok);
    for (const char* tag : {"sum", "ro"}) {
        ASSERT_NE(form.find_item(tag), nullptr);
        EXPECT_EQ(form.find_item(tag)->data_type(), HVFormItemQt::TypeReadOnly) << tag;
        // One side must be a std::string, because comparing two const char* would compare
        // addresses instead of text.
        EXPECT_EQ(form.find_item(tag)->value(), tag == std::string("sum") ? "12" : "3");
    }
}

TEST_F(VarFields, AMissingOrFlaggedVariableAddsNothing) {
    vars.add("secret", "x", 'n')->set_private(true);
    EXPECT_EQ(show("nothere"), HVErrC_ok);
    EXPECT_EQ(show("secret"), HVErrC_ok);
    // A zero count here covers both calls above: the unknown tag and the private variable each
    // return ok without adding a field.
    EXPECT_EQ(form.count(), 0);
    EXPECT_EQ(show("secret", false, true), HVErrC_ok);
    EXPECT_EQ(form.count(), 1);
}

TEST_F(VarFields, AllVariablesSkipSystemAndFlaggedOnes) {
    vars.add("a", "1", 'n');
    vars.add("sys", "2", 'n')->set_sys_value(true);
    vars.add("hidden", "3", 'n')->set_private(true);
    vars.add("b", "4", 'n');
    ASSERT_EQ(HVDBManagerQt::add_variable_items(database.get(), &vars.entry, false, false, false, &form), HVErrC_ok);
    ASSERT_EQ(form.count(), 2);
    EXPECT_EQ(form.item(0)->label(), "a");
    EXPECT_EQ(form.item(1)->label(), "b");
    ASSERT_EQ(HVDBManagerQt::add_variable_items(database.get(), &vars.entry, false, true, true, &form), HVErrC_ok);
    // The form already held a and b. Appending all four variables again would give six, so a count
    // of four shows that no field is doubled.
    EXPECT_EQ(form.count(), 4);
}

class VarWrite : public VarFields {
protected:
    // Returns what the entry holds afterwards, which after a refusal is the old value. The tag
    // must have been added before, since the lookup is dereferenced, and the error text is
    // dropped.
    std::string write(const std::string& tag, const std::string& text, int* status = nullptr) {
        std::string error;
        const int result = HVDBManagerQt::set_variable_from_text(tag, text, &vars.entry, false, error);
        if (status) *status = result;
        return vars.entry.find_variable(tag, false)->value();
    }
};

TEST_F(VarWrite, ClearingAFieldStoresTheEmptyText) {
    for (int letter : {'d', 'f', 'i', 'u'}) {
        const std::string tag = std::string("v_") + static_cast<char>(letter);
        // The variable starts as "1", so an empty result can only come from the write.
        vars.add(tag, "1", letter, letter == 'f' ? "%.2f" : letter == 'i' ? "%d" : "");
        int status = -1;
        EXPECT_EQ(write(tag, "", &status), "") << tag;
        EXPECT_EQ(status, HVErrC_ok) << tag;
    }
}

TEST_F(VarWrite, TextsAreStoredInTheConstraintsForm) {
    vars.add("real", "", 'f', "%.2f");
    vars.add("whole", "", 'i', "%d");
    vars.add("span", "", 'u');
    vars.add("name", "", 'n');
    EXPECT_EQ(write("real", "2.5"), "2.50");
    EXPECT_EQ(write("whole", "42"), "42");
    EXPECT_EQ(write("span", "1:30"), HVDuration::from_user_text("1:30").to_clock_text(true));
    // Leading and trailing spaces survive for the letter 'n'.
    EXPECT_EQ(write("name", " as typed "), " as typed ");
}

TEST_F(VarWrite, ARealWithTheUsersDecimalSeparator) {
    HVLocale* locale = HVLocale::instance();
    locale->set_decimal_point(",");
    locale->set_group_separator(".");
    vars.add("real", "", 'f', "%.3f");
    // With these separators the dot groups and the comma is the decimal mark: "1.234,5" reads as
    // 1234.5, and "%.3f" stores 1234.500 with a dot. The result is kept in a variable so the
    // separators are put back before it is compared.
    const std::string stored = write("real", "1.234,5");
    locale->set_decimal_point(".");
    locale->set_group_separator(",");
    EXPECT_EQ(stored, "1234.500");
}

TEST_F(VarWrite, ATextThatDoesNotReadIsRefusedAndLeavesTheVariable) {
    const struct {
        int letter;
        const char* param;
        const char* text;
        const char* reason;
    } cases[] = {{'d', "", "not a day", "not a day is not a valid date."},
                 {'f', "%.2f", "2.5kg", "2.5kg is not a valid number."},
                 {'i', "%d", "seven", "seven is not a valid number."},
                 {'u', "", "soon", "soon is not a valid duration."},
                 {'l', "", "nowhere", "nowhere is not a valid location."}};
    for (const auto& c : cases) {
        const std::string tag = std::string("v_") + static_cast<char>(c.letter);
        vars.add(tag, "kept", c.letter, c.param);
        std::string error;
        // Called directly because write() drops the error text checked below. "2.5kg" shows that a
        // number at the start is not enough: the whole text must read.
        EXPECT_EQ(HVDBManagerQt::set_variable_from_text(tag, c.text, &vars.entry, false, error), HVErrC_InvalidValue)
            << tag;
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(vars.entry.find_variable(tag, false)->value(), "kept") << tag;
    }
}

// The user types in a field and the text goes to the record, as the forms do;
// then the form is drawn again, twice. A text the record could not take stays
// as typed; one it took shows as the record stores it.
TEST_F(VarWrite, ARedrawKeepsATypedTextOnlyWhenTheRecordCouldNotTakeIt) {
    const struct {
        int letter;
        const char* param;
        const char* stored;
        const char* typed;
        const char* shown;
    } cases[] = {{'d', "", "1 Jan 2026", "31 Febr", "31 Febr"}, {'f', "%.2f", "1.00", "2.5kg", "2.5kg"},
                 {'i', "%d", "1", "seven", "seven"},            {'u', "", "1:30", "soon", "soon"},
                 {'l', "", "10, 20", "nowhere", "nowhere"},     {'f', "%.2f", "1.00", "2.5", "2.50"},
                 {'n', "", "plain", "as typed", "as typed"}};
    int row = 0;
    for (const auto& c : cases) {
        // Tags are numbered because 'f' occurs in two rows, and a tag made from the letter would
        // meet the variable of the earlier row.
        const std::string tag = "v" + std::to_string(++row);
        SCOPED_TRACE(c.typed);
        vars.add(tag, c.stored, c.letter, c.param);
        ASSERT_EQ(show(tag), HVErrC_ok);
        ASSERT_EQ(form.build(), HVErrC_ok);
        HVLineEditQt* field = form.find_item(tag)->line_edit();
        ASSERT_NE(field, nullptr);
        // Typing then replaces the stored text instead of being inserted into it.
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        write(tag, field->text().toStdString());
        // The second redraw shows that a refused text is not kept for just one drawing.
        for (int redraw = 0; redraw < 2; ++redraw) {
            ASSERT_EQ(show(tag), HVErrC_ok);
            ASSERT_EQ(form.build(), HVErrC_ok);
        }
        // The pointer was taken before the redraws, so this relies on build() keeping the same
        // widget for an existing field. "2.5" was accepted and now reads "2.50", while the refused
        // "2.5kg" stands as typed.
        EXPECT_EQ(field->text().toStdString(), c.shown);
    }
}

}  // namespace
