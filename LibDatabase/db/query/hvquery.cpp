// The stored query as a record: construction, copying, its stored form, its
// block of a definitions file, prompts and the dump. The language is read in
// hvqueryparse.cpp, the run is in hvqueryrun.cpp.
#include "LibDatabase/db/query/hvquery.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/spec/hvdefinitionblock.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace {

const HVObjectRegistrar kRegistrar("HVQuery", &HVQuery::create);

// A condition copies to its own kind, through the class registry.
void copy_conditions(HVPtrArray<HVQueryCond>& to, const HVPtrArray<HVQueryCond>& from) {
    to.clear();
    for (int i = 0; i < from.size(); ++i) {
        HVQueryCond* source = from.at(i);
        if (source == nullptr) {
            to.add(nullptr);
            continue;
        }
        std::unique_ptr<HVObject> copy(source->clone());
        if (auto* condition = dynamic_cast<HVQueryCond*>(copy.get())) {
            copy.release();
            to.add(condition);
        }
    }
}

// Moves every element of one array into another, emptied first; none is null.
template <class T>
void move_elements(HVPtrArray<T>& to, HVPtrArray<T>& from) {
    to.clear();
    while (from.size() > 0) to.add(from.take_at(0));
}

// Whether the position lies inside a quoted string or a raw block of the
// text, read as the tokeniser reads it: a quote with a backslash before it
// does not end a string, and a comment runs to its line end.
bool inside_quotes(const std::string& text, size_t position) {
    enum class State { Plain, Quoted, Raw } state = State::Plain;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        const char c = text[i];
        const bool escaped = i > 0 && text[i - 1] == '\\';
        if (state == State::Plain) {
            if (c == '#') {
                i = text.find('\n', i);
                if (i == std::string::npos || i >= position) return false;
            } else if (c == '"') {
                state = State::Quoted;
            } else if (text.compare(i, 2, ">\"") == 0) {
                state = State::Raw;
                ++i;
            }
        } else if (state == State::Quoted) {
            if (c == '"' && !escaped) state = State::Plain;
        } else if (text.compare(i, 2, "\"<") == 0 && !escaped) {
            state = State::Plain;
            ++i;
        }
    }
    return state != State::Plain;
}

// Every reference of the prompt, from the start on, replaced by its answer;
// the scan goes on after each answer, so an answer is never expanded again.
void substitute_prompt(std::string& text, const HVQueryPrompt& prompt) {
    const std::string reference = "$<" + prompt.title() + ">";
    size_t at = text.find(reference);
    while (at != std::string::npos) {
        const std::string answer = HVQueryPrompt::quote_answer(prompt.value(), inside_quotes(text, at));
        text.replace(at, reference.size(), answer);
        at = text.find(reference, at + answer.size());
    }
}

}  // namespace

HVQuery::HVQuery() : m_condition(true), m_field(true), m_prompt(true), m_fileLine(-1) {
    reset(false);
}

HVQuery::HVQuery(const HVQuery& other)
    : HVDBObject(other), m_condition(true), m_field(true), m_prompt(true), m_fileLine(-1) {
    reset(false);
    copy_from(other);
}

HVQuery::~HVQuery() = default;

int HVQuery::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQuery>(out, source, "HVQuery");
}

void HVQuery::register_class() {
    HVObject::register_class("HVQuery", &HVQuery::create);
}

bool HVQuery::uses_specs() const { return false; }

bool HVQuery::accepts_script_events() const { return false; }

void HVQuery::reset(bool resetBase) {
    if (resetBase) HVDBObject::reset();
    m_dateRange.set_end_of_time();
    m_format.clear();
    m_name.clear();
    m_text.clear();
    m_expanded.clear();
    m_condition.clear();
    m_field.clear();
    m_prompt.clear();
    m_fileName.clear();
    m_fileLine = -1;
    register_class();
}

HVQuery& HVQuery::copy_from(const HVQuery& source) {
    if (&source == this) return *this;
    HVDBObject::copy_from(source);
    m_dateRange.m_start = source.m_dateRange.m_start;
    m_dateRange.m_end = source.m_dateRange.m_end;
    m_format = source.m_format;
    m_name = source.m_name;
    m_text = source.m_text;
    m_expanded = source.m_expanded;
    copy_conditions(m_condition, source.m_condition);
    m_field = source.m_field;
    m_prompt = source.m_prompt;
    m_fileName = source.m_fileName;
    m_fileLine = source.m_fileLine;
    return *this;
}

void HVQuery::set_name(const std::string& name) {
    m_name = name;
}

void HVQuery::set_text(const std::string& text) {
    m_text = text;
    m_expanded = text;
}

void HVQuery::set_source(const std::string& fileName, int line) {
    m_fileName = fileName;
    m_fileLine = line;
}

void HVQuery::add_condition(HVQueryCond* condition) {
    m_condition.add(condition);
}

int HVQuery::add_field(HVQueryField* field) {
    m_field.add(field);
    return HVErrC_ok;
}

HVQueryPrompt* HVQuery::find_prompt(const std::string& title) const {
    for (int i = 0; i < m_prompt.size(); ++i)
        if (m_prompt.at(i) != nullptr && m_prompt.at(i)->title() == title) return m_prompt.at(i);
    return nullptr;
}

int HVQuery::apply_prompts() {
    if (m_prompt.size() == 0) return HVErrC_ok;
    m_expanded = m_text;
    for (int i = 0; i < m_prompt.size(); ++i)
        if (m_prompt.at(i) != nullptr) substitute_prompt(m_expanded, *m_prompt.at(i));
    int line = -1;
    if (is_error(parse(true, &line))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The arrays as the text gives them, with the prompts' own values. A text
// that does not parse must not stop the whole database from being written:
// its fault becomes a warning and the arrays stay as they were.
int HVQuery::parse_stored_text() {
    HVQuery parsed;
    parsed.m_name = m_name;
    parsed.m_text = m_text;
    parsed.m_fileName = m_fileName;
    parsed.m_fileLine = m_fileLine;
    const int status = parsed.parse(false, nullptr);
    if (!is_error(status)) {
        move_elements(m_condition, parsed.m_condition);
        move_elements(m_field, parsed.m_field);
        move_elements(m_prompt, parsed.m_prompt);
        m_expanded = m_text;
        return HVErrC_ok;
    }
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string fault = detail != nullptr ? detail->message(0) : std::string();
    if (detail != nullptr) HVError::instance()->pop_detail();
    return report_warning(HVErrC_FileLineInvalid, HV_LOCATION,
                          "The query %s is stored as it was last parsed: its text does not parse.\n%s",
                          m_name.c_str(), fault.c_str());
}

int HVQuery::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    const bool writing = in == nullptr && out != nullptr;
    if (writing) parse_stored_text();
    HVSrlObjectArray<HVQueryCond> conditions(&m_condition, version);
    HVSrlObjectArray<HVQueryField> fields(&m_field, version);
    HVSrlObjectArray<HVQueryPrompt> prompts(&m_prompt, version);
    if (is_error(serialise_string(in, out, prefix, "name", m_name, false)) ||
        is_error(serialise_string(in, out, prefix, "text", m_text, false)) ||
        is_error(serialise_objects(in, out, prefix, "cond", conditions)) ||
        is_error(serialise_objects(in, out, prefix, "field", fields)) ||
        is_error(serialise_objects(in, out, prefix, "prompt", prompts)) ||
        is_error(HVDBObject::serialise(in, out, "HVDBObject", version)))
        return trace_error(HV_LOCATION);
    if (!writing) m_expanded = m_text;
    return HVErrC_ok;
}

int HVQuery::write_definition(std::ostream& out) const {
    HVDefinitionBlock::write(out, HVQueryBlock_Open, m_name, m_text, HVQueryBlock_Close);
    return HVErrC_ok;
}

std::ostream& HVQuery::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVQuery", &out, indent);
        std::ostringstream range;
        HVDateSlot::write_compact(range, m_dateRange);
        dump.add("m_dateRange", range.str());
        dump.add("m_format", m_format);
        dump.add("m_name", m_name);
        dump.add("m_text", m_text);
        dump.add("m_expanded", m_expanded);
        for (int i = 0; i < m_condition.size(); ++i)
            dump.add("m_condition", m_condition.at(i) ? dump_of(*m_condition.at(i)) : "null", i);
        for (int i = 0; i < m_field.size(); ++i)
            dump.add("m_field", m_field.at(i) ? dump_of(*m_field.at(i)) : "null", i);
        for (int i = 0; i < m_prompt.size(); ++i)
            dump.add("m_prompt", m_prompt.at(i) ? dump_of(*m_prompt.at(i)) : "null", i);
        dump.add("m_fileName", m_fileName);
        dump.add("m_fileLine", dump_text(m_fileLine));
        dump.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}
