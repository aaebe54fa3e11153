// The spec definition language: one reader per statement over the tokens of
// a spec's text. Every message is a user error that starts with the position
// of the failing statement.
#include "LibDatabase/db/spec/hvspecparser.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/spec/hvvarspec.h"

#include <cstdio>
#include <ostream>
#include <utility>

namespace {

// Messages and help texts are made in buffers of this size (the last byte
// ends the text), as the editors that show them expect.
const int kMessageBufferSize = 512;
const char kStatementEnd = ';';
const char kQuote = '"';
// The token take_content() looks for when a quoted text or a comment is just one blank.
const char* const kBlankToken = " ";

// Compares ranges instead of calling isalpha(), so the answer does not depend on the locale and a
// negative char needs no cast.
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string child_help() {
    char buffer[kMessageBufferSize];
    // The marks are filled in from the language's own constants, so the help follows them when
    // they change. snprintf() cuts a longer text at 511 characters and still ends it.
    std::snprintf(buffer, sizeof buffer,
                  "Child definitions are of the form \"%sCHILD%s %c %sSPEC%s%c\" or "
                  "\"%sCHILD%s %c %sSPEC%sDEFAULT%s%c\"(where CHILD, SPEC and DEFAULT may contain "
                  "letters, numbers or \"_\")",
                  HVSpecKey_ChildOpen.c_str(), HVSpecKey_ChildClose.c_str(), '=',
                  HVSpecKey_SpecOpen.c_str(), HVSpecKey_SpecClose.c_str(), kStatementEnd,
                  HVSpecKey_ChildOpen.c_str(), HVSpecKey_ChildClose.c_str(), '=',
                  HVSpecKey_SpecOpen.c_str(), HVSpecKey_Assign.c_str(),
                  HVSpecKey_SpecClose.c_str(), kStatementEnd);
    return buffer;
}

std::string variable_help() {
    char buffer[kMessageBufferSize];
    std::snprintf(buffer, sizeof buffer,
                  "Variable definitions are of the form \"%sVARIABLE[:ASSOC]%s %c VALUE%c\" (where "
                  "CHILD and ASSOC may contain letters, numbers or \"_\")",
                  HVDBRef_Open.c_str(), HVDBRef_Close.c_str(), '=', kStatementEnd);
    return buffer;
}

// The definition of that full name, made when the spec has none yet: an
// associative variant is a system value when its plain variable is one.
HVVarSpec* defined_variable(HVObjectSpec* spec, const std::string& name, const std::string& fullName) {
    // A variable keeps a single definition: a second statement for the same full name changes the
    // one that exists and keeps its place in the list.
    if (HVVarSpec* existing = spec->find_var_spec(fullName)) return existing;
    // The plain variable is looked up only for an associative name. With X a system value, a first
    // X:Y becomes one too; if X is not defined yet, X:Y is made as an ordinary variable, so the
    // order of the two matters.
    const HVVarSpec* plain = fullName != name ? spec->find_var_spec(name) : nullptr;
    HVVarSpec* created = new HVVarSpec(fullName, std::string(), false, false,
                                       plain != nullptr && plain->is_sys_value(), false, false, 'n',
                                       std::string());
    // The spec receives the object, and the caller goes on using the pointer to set the value.
    spec->add_var_spec(created);
    return created;
}

// The kinds of value a variable definition may give, in the order they are tried.
enum class ValueKind { Init, Eval, Auto, Prompt, Unknown };

// Tries the keywords one after another and answers Unknown for anything else, an empty token
// included unless a keyword is empty. The pairs hold references, so no keyword string is copied.
ValueKind value_kind(const std::string& token) {
    const std::pair<const std::string&, ValueKind> kinds[] = {
        {HVSpecKey_Init, ValueKind::Init},
        {HVSpecKey_Eval, ValueKind::Eval},
        {HVSpecKey_Auto, ValueKind::Auto},
        {HVSpecKey_Prompt, ValueKind::Prompt},
    };
    for (const auto& kind : kinds)
        if (token == kind.first) return kind.second;
    return ValueKind::Unknown;
}

// Touches only what its kind names, which matters when a variable is defined twice: Init and
// Prompt clear the derived flag and Eval sets it, while Auto leaves it as it was. The auto and
// prompt flags are set here but not cleared.
void apply_value(HVVarSpec* variable, ValueKind kind, const std::string& text) {
    switch (kind) {
        case ValueKind::Init:
            variable->set_derived(false);
            variable->set_spec(text);
            break;
        case ValueKind::Eval:
            variable->set_derived(true);
            variable->set_spec(text);
            break;
        case ValueKind::Auto:
            variable->set_auto(true);
            variable->set_spec(text);
            break;
        case ValueKind::Prompt:
            // The text in the parentheses is the user's to give.
            variable->set_derived(false);
            variable->set_prompt(true);
            break;
        // parse_variable() refuses an unknown kind before it calls this function; the case keeps
        // the switch complete.
        case ValueKind::Unknown:
            break;
    }
}

}  // namespace

HVSpecParser::HVSpecParser() = default;

std::ostream& HVSpecParser::dump(std::ostream& out, int indent) const {
    HVDump d("HVSpecParser", &out, indent);
    d.write_line("Base Class");
    return HVDBParser::dump(out, indent + 1);
}

int HVSpecParser::parse(int* errorLine, const std::string& fileName, int fileLine, HVObjectSpec* spec) {
    // Stands in for a null errorLine, so the loop can write the line without testing the pointer
    // each time.
    int ownLine = -1;
    int* line = errorLine != nullptr ? errorLine : &ownLine;
    // One statement is read per turn. On an error the caller's line stays at the statement that
    // failed, and what earlier statements added to the spec stays there; after a full parse the
    // line is -1.
    while (size() > 0) {
        *line = front_line();
        // The size is tested again after front_line(), so that a text with nothing left at this
        // point ends as a success and not as an unknown symbol.
        if (size() == 0) break;
        // Made before the statement is read: its messages carry the line the statement starts on,
        // even when the faulty token stands further down.
        const std::string prefix = error_prefix(fileName, fileLine, spec->name(), *line);
        if (is_error(parse_statement(prefix, spec))) return trace_error(HV_LOCATION);
        // Drops the blanks behind the statement, so that trailing space alone does not start
        // another turn.
        std::string space;
        take_leading_space(space);
    }
    *line = -1;
    return HVErrC_ok;
}

int HVSpecParser::parse_statement(const std::string& prefix, HVObjectSpec* spec) {
    // Comments are handled ahead of the table because they follow other rules: the text is taken
    // as one token whatever it holds, and the ';' behind it may be absent, which is why that
    // result is not tested.
    if (take_char('#')) {
        std::string comment;
        take_content(comment);
        take_char(kStatementEnd);
        return HVErrC_ok;
    }
    using Reader = int (HVSpecParser::*)(const std::string&, HVObjectSpec*);
    // Each keyword is paired with the method that reads the rest of its statement. A new statement
    // needs an entry here and a reader of this signature, which must leave the closing ';' in
    // place.
    const std::pair<const std::string&, Reader> statements[] = {
        {HVSpecKey_Inherits, &HVSpecParser::parse_inherits},
        {HVSpecKey_BaseOnly, &HVSpecParser::mark_base_only},
        {HVSpecKey_Defunct, &HVSpecParser::mark_defunct},
        {HVSpecKey_Private, &HVSpecParser::parse_private},
        {HVSpecKey_Constrain, &HVSpecParser::parse_constrain},
        {HVDBRef_Open, &HVSpecParser::parse_variable},
        {HVSpecKey_ChildOpen, &HVSpecParser::parse_child},
        {HVSpecKey_Script, &HVSpecParser::parse_script},
    };
    for (const auto& statement : statements) {
        // A match also takes the keyword off the tokens, so the reader starts right behind it. A
        // failed match leaves them for the next entry.
        if (!take_text(statement.first)) continue;
        const int status = (this->*statement.second)(prefix, spec);
        // The ';' is checked here once for all the keywords, and only when the reader succeeded,
        // so the reader's own error is the one reported.
        return is_error(status) ? status : end_statement(prefix);
    }
    std::string symbol;
    // Taken off only to be quoted in the message; the parse ends with this error.
    pop_front(symbol);
    return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Unknown symbol \"%s\"",
                             prefix.c_str(), symbol.c_str());
}

int HVSpecParser::end_statement(const std::string& prefix) {
    if (take_char(kStatementEnd)) return HVErrC_ok;
    return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                             "%s Unterminated line (must end with \"%c\").", prefix.c_str(),
                             kStatementEnd);
}

// Reads a single name, as the ';' must follow: a spec with two bases needs two statements. The
// name is only noted, without a check that such a spec exists.
int HVSpecParser::parse_inherits(const std::string& prefix, HVObjectSpec* spec) {
    std::string name;
    if (!take_identifier(name))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s The %s keyword should be followed by the name of an object spec.",
                                 prefix.c_str(), HVSpecKey_Inherits.c_str());
    spec->add_inherit(name);
    return HVErrC_ok;
}

// The keyword says it all, so nothing more is read. The unused prefix is there to fit the reader
// signature of the statement table.
int HVSpecParser::mark_base_only(const std::string&, HVObjectSpec* spec) {
    spec->set_base_only(true);
    return HVErrC_ok;
}

int HVSpecParser::mark_defunct(const std::string&, HVObjectSpec* spec) {
    spec->set_defunct(true);
    return HVErrC_ok;
}

int HVSpecParser::parse_child(const std::string& prefix, HVObjectSpec* spec) {
    const std::string help = child_help();
    // The opening mark is already taken, so this is the line of the child's name. It is kept in
    // the definition, and can differ from the line in the prefix when the statement is spread over
    // several.
    const int line = front_line();
    std::string name;
    std::string specName;
    std::string defaultName;
    std::string symbol;
    if (!take_identifier(name))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Invalid child name.\n%s",
                                 prefix.c_str(), help.c_str());
    if (!take_text(HVSpecKey_ChildClose))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Unterminated child name.\n%s", prefix.c_str(), help.c_str());
    // From here on, an unexpected token is popped inside the argument list to be quoted in the
    // message. That is harmless to the parse, which stops at the error.
    if (!take_text(HVSpecKey_Assign))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Unknown symbol \"%s\".\n%s", prefix.c_str(),
                                 pop_front(symbol).c_str(), help.c_str());
    if (!take_text(HVSpecKey_SpecOpen))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Missing spec name for child (\"%s\" instead).\n%s",
                                 prefix.c_str(), pop_front(symbol).c_str(), help.c_str());
    if (!take_identifier(specName))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Invalid spec name.\n%s",
                                 prefix.c_str(), help.c_str());
    // The default spec is optional: without the second assign mark the name stays empty, but once
    // the mark is there an identifier must follow.
    if (take_text(HVSpecKey_Assign) && !take_identifier(defaultName))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Invalid default spec name.\n%s", prefix.c_str(), help.c_str());
    if (!take_text(HVSpecKey_SpecClose))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Unterminated spec name.\n%s", prefix.c_str(), help.c_str());
    // The kind marker: mandatory, array, made with a new parent; none is a single
    // mandatory child.
    struct Kind {
        // A reference, so the table is built without copying the marker strings.
        const std::string& marker;
        bool mandatory;
        bool array;
        bool addCreate;
    };
    // Two flags give the count: array alone allows none or more, mandatory with array at least
    // one, and neither at most one. Only the create marker sets addCreate. The first marker that
    // matches is used.
    const Kind kinds[] = {
        {HVSpecKey_ChildArray, false, true, false},
        {HVSpecKey_ChildMandatoryArray, true, true, false},
        {HVSpecKey_ChildCreateArray, false, true, true},
        {HVSpecKey_ChildOptional, false, false, false},
    };
    // These values hold when no marker follows the spec name.
    bool mandatory = true;
    bool array = false;
    bool addCreate = false;
    for (const Kind& kind : kinds) {
        if (!take_text(kind.marker)) continue;
        mandatory = kind.mandatory;
        array = kind.array;
        addCreate = kind.addCreate;
        break;
    }
    // The definition is made only after every part has been read, so a faulty statement adds no
    // child. The spec receives the new object.
    spec->add_child(new HVObjectSpecChild(specName, defaultName, name, mandatory, array, addCreate, line));
    return HVErrC_ok;
}

int HVSpecParser::parse_variable(const std::string& prefix, HVObjectSpec* spec) {
    const std::string help = variable_help();
    std::string name;
    std::string assoc;
    if (!take_identifier(name))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Invalid variable name.\n%s", prefix.c_str(), help.c_str());
    // Remembered apart from assoc because the separator decides: once it is taken, a missing
    // second name is an error and not a plain variable.
    const bool associative = take_text(HVDBRef_AssocSeparator);
    if (associative && !take_identifier(assoc))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Invalid associative name.\n%s", prefix.c_str(), help.c_str());
    if (!take_text(HVDBRef_Close))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Unterminated variable name.\n%s", prefix.c_str(), help.c_str());
    // Found or made before the value is read, so a variable new to the spec stays in it even when
    // the rest of the statement fails.
    HVVarSpec* variable =
        defined_variable(spec, name, associative ? name + HVDBRef_AssocSeparator + assoc : name);
    if (!take_text(HVSpecKey_Assign))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s missing variable assignment.\n%s", prefix.c_str(), help.c_str());
    std::string token;
    // The keyword is judged before the parentheses, so a wrong kind is reported as such and not as
    // a missing "(".
    const ValueKind kind = value_kind(pop_front(token));
    if (kind == ValueKind::Unknown)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s invalid value \"%s\" after assignment.", prefix.c_str(),
                                 token.c_str());
    std::string text;
    // One format serves the three checks below; only the missing character differs.
    const char* const missing = "%s invalid assignment - Missing \"%c\"";
    if (!take_char('('))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, missing, prefix.c_str(), '(');
    // Only an unclosed quote is an error. With no quote at all the text stays empty, so a keyword
    // followed by "()" is accepted and gives an empty value.
    if (take_quoted(text) == Quoted::Unclosed)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, missing, prefix.c_str(), kQuote);
    if (!take_char(')'))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, missing, prefix.c_str(), ')');
    // Applied last, so a faulty statement leaves the flags and text of an earlier definition
    // unchanged.
    apply_value(variable, kind, text);
    return HVErrC_ok;
}

// "$<" NAME ">" naming a variable the spec defines already (its own text or
// the database's system values; bases are merged only after the parse).
int HVSpecParser::take_defined_variable(const std::string& prefix, const std::string& keyword,
                                        HVObjectSpec* spec, HVVarSpec*& variable) {
    std::string name;
    if (!take_text(HVDBRef_Open))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s %s should be followed by a variable name.", prefix.c_str(),
                                 keyword.c_str());
    if (!take_identifier(name))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Invalid variable name.",
                                 prefix.c_str());
    // The closing mark must follow the name directly, so an associative variant such as X:Y cannot
    // be named here.
    if (!take_text(HVDBRef_Close))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Unterminated variable name.", prefix.c_str());
    // Looks only at what the spec holds at this moment: the statement that defines a variable must
    // stand before the one that names it. When this succeeds, the caller gets a pointer to the
    // spec's own definition, so its changes take effect there.
    variable = spec->find_var_spec(name);
    if (variable == nullptr)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s Could not find the variable %s.", prefix.c_str(), name.c_str());
    return HVErrC_ok;
}

int HVSpecParser::parse_private(const std::string& prefix, HVObjectSpec* spec) {
    // Takes one name or several with commas between them. For two names, the first is marked
    // private, the comma is taken, the second is marked, and the ';' is seen but left for
    // end_statement(). Names marked before an error stay private.
    for (;;) {
        HVVarSpec* variable = nullptr;
        const int status = take_defined_variable(prefix, HVSpecKey_Private, spec, variable);
        if (is_error(status)) return status;
        variable->set_private(true);
        // Only a ';' right after the name ends the list.
        if (front_begins_with(kStatementEnd)) return HVErrC_ok;
        // A comma commits to another name: the next turn fails if none follows it.
        if (!take_char(','))
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s missing end of line.",
                                     prefix.c_str());
    }
}

int HVSpecParser::parse_constrain(const std::string& prefix, HVObjectSpec* spec) {
    HVVarSpec* variable = nullptr;
    const int status = take_defined_variable(prefix, HVSpecKey_Constrain, spec, variable);
    if (is_error(status)) return status;
    // Tested before the constraint type is read, so a system value is refused whatever type is
    // given.
    if (variable->is_sys_value())
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s The variable %s is a system value and cannot have constraints.",
                                 prefix.c_str(), variable->tag().c_str());
    std::string typeName;
    const int constraint = constraint_from_name(pop_front(typeName));
    // A negative number is the answer for a name that is no constraint type.
    if (constraint < 0)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Unknown constrain type %s",
                                 prefix.c_str(), typeName.c_str());
    std::string parameter;
    // The parameter is optional. Without a quote it stays empty, and whatever token stands there
    // is left for end_statement() to accept or refuse.
    if (!front_begins_with(kStatementEnd) && take_quoted(parameter) == Quoted::Unclosed)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s invalid assignment - Missing \"%c\"", prefix.c_str(), kQuote);
    // Both are set only after all the checks, and always together: a new constraint without a
    // parameter replaces an earlier parameter with the empty text.
    variable->set_constraint(constraint);
    variable->set_constraint_param(parameter);
    return HVErrC_ok;
}

int HVSpecParser::parse_script(const std::string& prefix, HVObjectSpec* spec) {
    const std::string& keyword = HVSpecKey_Script;
    std::string name;
    pop_front(name);
    // Only the first character is tested, where the other statements ask for a whole identifier.
    // The test for an empty token must come first, as name[0] is read after it.
    if (name.empty() || !is_ascii_letter(name[0]))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "%s %s should be followed by the script name.", prefix.c_str(),
                                 keyword.c_str());
    std::string shortcut;
    // The shortcut is whatever single token follows its keyword; it is not checked. Without the
    // keyword it stays empty.
    if (take_text(HVSpecKey_Shortcut)) pop_front(shortcut);
    std::string script;
    // Unlike a variable's value or a constraint's parameter, the script text is required, so a
    // missing quote is an error here as well.
    switch (take_quoted(script)) {
        case Quoted::Missing:
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "%s %s should be followed by NAME %s SCRIPT %s", prefix.c_str(),
                                     keyword.c_str(), HVDBRaw_Open.c_str(),
                                     HVDBRaw_Close.c_str());
        case Quoted::Unclosed:
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "%s %s should be followed by %s SCRIPT %s", prefix.c_str(),
                                     keyword.c_str(), HVDBRaw_Open.c_str(),
                                     HVDBRaw_Close.c_str());
        case Quoted::Closed:
            break;
    }
    // Reached only with a closed quote, so no script is added from an incomplete statement. The
    // spec receives the new object.
    spec->add_script(new HVDBScript(name, script, shortcut));
    return HVErrC_ok;
}

bool HVSpecParser::take_identifier(std::string& out) {
    // On false nothing is taken and out is unchanged, so the caller may still pop the offending
    // token for its message.
    if (!front_is_identifier()) return false;
    pop_front(out);
    return true;
}

// The token right after a quote or a comment mark is its text, also when that
// text is a single blank, which the other readers would step over.
void HVSpecParser::take_content(std::string& out) {
    // Looks at the token without taking it, since the way to remove it depends on what it is.
    // Popping a lone blank would step over it and take the closing quote instead, and the text
    // would then count as unclosed.
    front(out);
    std::string taken;
    if (out == kBlankToken)
        take_leading_space(taken);
    else
        pop_front(taken);
}

HVSpecParser::Quoted HVSpecParser::take_quoted(std::string& content) {
    // Missing takes nothing and leaves content as it was, which lets callers treat the quoted text
    // as optional.
    if (!take_char(kQuote)) return Quoted::Missing;
    take_content(content);
    // On Unclosed, content already holds the text that was read, so callers must look at the
    // result before they use it.
    return take_char(kQuote) ? Quoted::Closed : Quoted::Unclosed;
}

// Only peeks: the token stays for the reader that follows. An empty token answers false for every
// character.
bool HVSpecParser::front_begins_with(char c) const {
    std::string token;
    front(token);
    return !token.empty() && token[0] == c;
}
