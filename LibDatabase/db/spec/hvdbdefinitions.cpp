// The definitions of a database: building specs from their texts, the
// checks of every spec and query, defining and renaming, and definitions
// files, the specs and queries of a database as text blocks, written out,
// checked on a scratch database and read in by name.
#include "LibDatabase/db/spec/hvdbdefinitions.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/textstr/csvtext.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/spec/hvdefinitionblock.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvschemastartup.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// Inheritance is followed at most this deep, whatever the stored specs say.
const int kMaxInheritDepth = 256;

// Matches by pointer, not by name: the pass follows the very spec objects that the container
// holds.
bool listed_spec(const std::vector<const HVObjectSpec*>& list, const HVObjectSpec* spec) {
    return std::find(list.begin(), list.end(), spec) != list.end();
}

// Far above any schema; a larger file is refused rather than read.
const size_t kMaxDefinitionBytes = 64u << 20;

// A failed file step as the user's error; the system's reason, which the
// file layer reported as a warning, follows on the next line.
int refuse_file(const std::string& message, bool reasonReported) {
    // The reason comes off the error list before the user's message is reported, because it has to
    // be traced again after it to stand below it. With reasonReported false, whatever the list
    // holds belongs to some other step and is left alone.
    HVError& errors = *HVError::instance();
    std::string reason;
    if (reasonReported && errors.has_detail()) {
        reason = errors.current_message(0);
        errors.pop_detail();
    }
    report_user_error(HVErrC_FileCreate, HV_LOCATION, "%s", message.c_str());
    if (!reason.empty()) trace_error(HV_LOCATION, "%s", reason.c_str());
    return current_error_status();
}

// A known spec or query takes the file's text; a changed text is stamped, so
// that the next step or save writes it.
template <class Record>
void take_definition(Record& record, const std::string& text, const std::string& fileName, int line) {
    // Only a text that differs is stored and stamped, so reading a file whose texts equal the
    // stored ones marks nothing as modified. The source position is renewed either way, since the
    // same text may now stand in another file or on another line.
    if (record.text() != text) {
        record.set_text(text);
        record.mark_modified(HV_LOCATION, true);
    }
    record.set_source(fileName, line);
}

// Names are compared exactly and the first match in container order wins; null tells store that
// the query is new.
HVQuery* find_query_by_name(const HVDatabase& database, const std::string& name) {
    for (int i = 0; i < database.queries_and_notes()->query_count(); ++i)
        if (database.queries_and_notes()->query_at(i)->name() == name) return database.queries_and_notes()->query_at(i);
    return nullptr;
}

// A line shorter than the marker simply does not match. Only the start is compared, so a closing
// marker with more text behind it still closes its definition.
bool begins_with(const std::string& line, const std::string& marker) {
    return line.compare(0, marker.size(), marker) == 0;
}

// The reader's state over the lines of one file. A definition is open while
// its name is set (an empty name is refused when it opens).
class DefinitionReader {
public:
    // The file name is kept by reference, so the caller's string must outlive the reader.
    DefinitionReader(HVDatabase& database, const std::string& fileName) : m_database(database), m_fileName(fileName) {}

    // Takes the lines in file order, one call each. Inside a definition only the two closing
    // markers are looked for: blank lines, lines starting with '#' and even opening markers go
    // into the text. The trimmed copy serves to recognise markers, while the stored text is made
    // from the raw line.
    int take_line(const std::string& raw) {
        ++m_line;
        const std::string line = HVDefinitionBlock::trimmed(raw);
        if (m_specName.empty() && m_queryName.empty()) return take_outside(line);
        // A closing marker of the wrong kind is an error, not text: with a query open, the spec's
        // closing marker is reported as an extra tag.
        if (begins_with(line, HVSpecBlock_Close))
            return m_specName.empty() ? extra_tag(HVSpecBlock_Close) : close_spec();
        if (begins_with(line, HVQueryBlock_Close))
            return m_queryName.empty() ? extra_tag(HVQueryBlock_Close) : close_query();
        m_text += HVDefinitionBlock::text_line(raw);
        m_text += '\n';
        return HVErrC_ok;
    }

    // To be called once after the last line; without it a definition that was never closed would
    // be dropped silently. The line reported is the last one read, not the one that opened the
    // definition.
    int finish() const {
        if (!m_specName.empty())
            return report_user_error(HVErrC_StringNull, HV_LOCATION, "(%s:%d): error: Unterminated spec \"%s\"",
                                     m_fileName.c_str(), m_line, m_specName.c_str());
        if (!m_queryName.empty())
            return report_user_error(HVErrC_StringNull, HV_LOCATION, "(%s:%d): error: Unterminated query \"%s\"",
                                     m_fileName.c_str(), m_line, m_queryName.c_str());
        return HVErrC_ok;
    }

private:
    int take_outside(const std::string& line) {
        if (line.empty() || line[0] == '#') return HVErrC_ok;
        m_openLine = m_line;
        if (begins_with(line, HVSpecBlock_Open)) return open_definition(line, HVSpecBlock_Open, m_specName, "spec");
        if (begins_with(line, HVQueryBlock_Open))
            return open_definition(line, HVQueryBlock_Open, m_queryName, "query");
        return report_user_error(HVErrC_StringNull, HV_LOCATION,
                                 "(%s:%d): error: Unknown line \"%s\" outside spec definition.", m_fileName.c_str(),
                                 m_line, line.c_str());
    }

    // The name is the rest of the opening line.
    int open_definition(const std::string& line, const std::string& marker, std::string& name, const char* kind) {
        // The name is a reference to m_specName or m_queryName, so this assignment is what opens
        // the definition and sends the following lines to the text. The substr stays in range
        // because the caller has already matched the marker.
        name = HVDefinitionBlock::trimmed(line.substr(marker.size()));
        if (name.empty())
            return report_user_error(HVErrC_StringNull, HV_LOCATION, "(%s:%d): error: Empty %s name.",
                                     m_fileName.c_str(), m_line, kind);
        return HVErrC_ok;
    }

    int extra_tag(const std::string& tag) const {
        return report_user_error(HVErrC_StringNull, HV_LOCATION, "(%s:%d): error: Extra \"%s\" tag.",
                                 m_fileName.c_str(), m_line, tag.c_str());
    }

    // Stores the gathered text under the open name, then clears both whatever the status was: the
    // cleared name puts the reader outside again, and the cleared text keeps this definition out
    // of the next one.
    int close_spec() {
        const int status = store(
            m_database.specs()->find_spec_by_name(m_specName), [this] { return new HVObjectSpec(m_specName); },
            [this](HVObjectSpec* spec) { return m_database.specs()->add_objectspec(spec); });
        m_specName.clear();
        m_text.clear();
        return status;
    }

    int close_query() {
        const int status = store(
            find_query_by_name(m_database, m_queryName),
            [this] {
                // The query gets its name before it is added, as a later block of the same name is
                // matched by name alone.
                HVQuery* query = m_database.new_query();
                query->set_name(m_queryName);
                return query;
            },
            [this](HVQuery* query) { return m_database.queries_and_notes()->add_query(query); });
        m_queryName.clear();
        m_text.clear();
        return status;
    }

    // A known definition takes the text; a new one gets it before it is added,
    // so that the add's step already holds it.
    template <class Record, class Make, class Add>
    int store(Record* known, Make make, Add add) {
        // Two blocks for a name that is already known go to the same record, and the later text
        // stands.
        if (known != nullptr) {
            take_definition(*known, m_text, m_fileName, m_openLine);
            return HVErrC_ok;
        }
        Record* made = make();
        HVNewRecordGuard guard(m_database, made);
        made->set_text(m_text);
        made->set_source(m_fileName, m_openLine);
        if (is_error(add(made))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }

    HVDatabase& m_database;
    const std::string& m_fileName;
    // At most one of the two names is set, since a definition opens only while both are empty.
    std::string m_specName;
    std::string m_queryName;
    std::string m_text;
    int m_openLine = 0;
    // Raised before a line is looked at, so the first line is number 1.
    int m_line = 0;
};

// The scratch database of a dry run holds this database's schema: a spec it
// made itself under the same name (the built-in ones) takes the text instead
// of standing beside a copy.
int copy_spec_into(HVDatabase& scratch, const HVObjectSpec& source) {
    // Carries over the text only; no spec is built here.
    HVObjectSpec* existing = scratch.specs()->find_spec_by_name(source.name());
    if (existing != nullptr) {
        existing->set_text(source.text());
        return HVErrC_ok;
    }
    // The source belongs to the other database and is const, so the scratch database gets an
    // object of its own.
    HVObjectSpec* copy = new HVObjectSpec(source);
    HVNewRecordGuard guard(scratch, copy);
    if (is_error(scratch.specs()->add_objectspec(copy))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

// Joins the build pass under way, or starts one; the last user ends it.
class HVDBDefinitions::PassUse {
public:
    // Every resolve_spec makes one of these, nested calls included, and check_specs holds one
    // around its whole loop. Only when the count falls back to zero are the lists dropped, so a
    // base with ten heirs is built once for the loop, not ten times. They must not outlive the
    // pass, because texts may change before the next one.
    explicit PassUse(HVDBDefinitions& definitions) : m_definitions(definitions) { ++m_definitions.m_passUsers; }
    ~PassUse() {
        if (--m_definitions.m_passUsers > 0) return;
        m_definitions.m_built.clear();
        m_definitions.m_building.clear();
        m_definitions.m_cycleReported = false;
    }
    PassUse(const PassUse&) = delete;
    PassUse& operator=(const PassUse&) = delete;

private:
    HVDBDefinitions& m_definitions;
};

void HVDBDefinitions::set_database(HVDatabase* database) { m_database = database; }

std::ostream& HVDBDefinitions::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBDefinitions", &out, indent);
    d.add("m_built", std::to_string(m_built.size()));
    d.add("m_building", std::to_string(m_building.size()));
    d.add("m_cycleReported", dump_text(m_cycleReported));
    d.add("m_passUsers", std::to_string(m_passUsers));
    return out;
}

// Builds the spec unless this pass already has, going down into its bases through build_spec,
// which calls back here. A spec that failed is not put in m_built, so it is tried again, and fails
// again, for each further heir that asks for it.
int HVDBDefinitions::resolve_spec(HVObjectSpec* spec, int* errorLine) {
    PassUse use(*this);
    if (listed_spec(m_built, spec)) return HVErrC_ok;
    // An empty chain means that a new outermost spec begins; a cycle found under an earlier spec
    // of the same pass must not colour how this one's failures are told.
    if (m_building.empty()) m_cycleReported = false;
    // Bounds the recursion. The chain is measured before this spec joins it, so 256 specs may be
    // under construction at once and the next is refused. Bases already built were answered above
    // and add no depth.
    if (static_cast<int>(m_building.size()) >= kMaxInheritDepth)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                 "Spec Inheritance Error: %s inherits through more than %d specs.",
                                 spec->name().c_str(), kMaxInheritDepth);
    // The spec joins the chain before its bases are looked at, so that one naming itself directly
    // is found too, and leaves it on failure as well, or later specs would be taken for part of a
    // cycle.
    m_building.push_back(spec);
    const int status = build_spec(spec, errorLine);
    m_building.pop_back();
    if (!is_error(status)) m_built.push_back(spec);
    return status;
}

// Clearing first keeps a rebuild from piling definitions onto those of the last build. Each base
// is then resolved completely before it is merged, in the order the text names them, and the
// children are bound last, over the list as it stands after the merges.
int HVDBDefinitions::build_spec(HVObjectSpec* spec, int* errorLine) {
    if (is_error(spec->clear_definitions()) || is_error(m_database->add_standard_variables(spec)) ||
        is_error(spec->parse(errorLine)))
        return trace_error(HV_LOCATION);
    for (int i = 0; i < spec->inherit_count(); ++i) {
        const std::string name = spec->inherit_at(i);
        HVObjectSpec* base = m_database->specs()->find_spec_by_name(name);
        if (base == nullptr)
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "Spec Inheritance Error: %s Could not find inherited spec name %s.",
                                     spec->name().c_str(), name.c_str());
        // Has to come before the recursive call, which would otherwise go round until the depth
        // limit. If A inherits B and B inherits A, building A reaches B with A still in the chain,
        // and the message says that A inherits itself through B.
        if (listed_spec(m_building, base)) {
            m_cycleReported = true;
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "Spec Inheritance Error: %s inherits itself through %s.", base->name().c_str(),
                                     spec->name().c_str());
        }
        // No errorLine is passed down: a line of the base's text would mean nothing to a caller
        // who is looking at the heir's.
        const int status = resolve_spec(base, nullptr);
        // A severe failure goes up as it is, without being reworded as a fault of the heir.
        if (is_severe_error(status)) return status;
        if (is_error(status)) {
            // A cycle's own message names it; any other failure of a base is
            // told as the failure of its heir.
            if (m_cycleReported) return trace_error(HV_LOCATION);
            // The base's message is taken off so that the heir's replaces it. If C inherits B and
            // B inherits a faulty A, B's message names A, and C's, which then takes its place,
            // names B.
            HVError::instance()->pop_detail();
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "Spec Error: %s Error in inherited spec %s.",
                                     spec->name().c_str(), base->name().c_str());
        }
        if (is_error(spec->merge_inherited(*base))) return trace_error(HV_LOCATION);
    }
    return bind_child_specs(spec, errorLine);
}

// Turns the names in the child definitions into spec ids. It stops at the first child with an
// unknown name, leaving the children after it unbound. The const covers this object only; the
// spec's children are changed.
int HVDBDefinitions::bind_child_specs(HVObjectSpec* spec, int* errorLine) const {
    for (int i = 0; i < spec->child_count(); ++i) {
        HVObjectSpecChild* child = spec->child_at(i);
        const HVObjectSpec* childSpec = m_database->specs()->find_spec_by_name(child->spec_name());
        // Without a default spec name the child spec is its own default. If that one is missing,
        // both pointers are null and the message speaks of the child spec.
        const HVObjectSpec* defaultSpec = child->default_spec_name().empty()
                                              ? childSpec
                                              : m_database->specs()->find_spec_by_name(child->default_spec_name());
        if (childSpec == nullptr) child->set_spec_id(-1);
        if (childSpec == nullptr || defaultSpec == nullptr) {
            if (errorLine != nullptr) *errorLine = child->line_no();
            const bool missingChild = childSpec == nullptr;
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     missingChild ? "Child Spec Error: %s:%d Could not find child spec name %s."
                                                  : "Child Default Spec Error: %s:%d Could not find child spec name %s.",
                                     spec->name().c_str(), child->line_no(),
                                     missingChild ? child->spec_name().c_str() : child->default_spec_name().c_str());
        }
        child->set_spec_id(childSpec->id());
        child->set_default_spec_id(defaultSpec->id());
    }
    return HVErrC_ok;
}

// With keepGoing a faulty spec or query that is not severe stays traced only.
int HVDBDefinitions::resolve_all_specs(bool keepGoing) {
    const int status = check_specs(keepGoing);
    return keepGoing && !is_severe_error(status) ? HVErrC_ok : status;
}

int HVDBDefinitions::parse_all_queries(bool keepGoing) {
    const int status = check_queries(keepGoing);
    return keepGoing && !is_severe_error(status) ? HVErrC_ok : status;
}

int HVDBDefinitions::check_specs(bool keepGoing) {
    // Held over the whole loop so that all the specs share one pass.
    PassUse use(*this);
    int found = HVErrC_ok;
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i) {
        const int status = resolve_spec(m_database->specs()->object_spec_at(i), nullptr);
        if (!is_error(status)) continue;
        // A later spec that builds well does not reset this, so one fault anywhere makes the
        // result an error.
        found = trace_error(HV_LOCATION);
        if (!keepGoing || is_severe_error(status)) break;
    }
    return found;
}

// Queries inherit nothing from each other here, so each is parsed on its own and no build pass is
// needed.
int HVDBDefinitions::check_queries(bool keepGoing) {
    int found = HVErrC_ok;
    for (int i = 0; i < m_database->queries_and_notes()->query_count(); ++i) {
        const int status = m_database->queries_and_notes()->query_at(i)->parse(false, nullptr);
        if (!is_error(status)) continue;
        found = trace_error(HV_LOCATION);
        if (!keepGoing || is_severe_error(status)) break;
    }
    return found;
}

// The answer is whether names holds anything at the end, so it must come in empty for true to mean
// that a reference was found. The named spec itself is passed over, even if it refers to itself.
bool HVDBDefinitions::specs_referring_to(const std::string& name, std::string& names) const {
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i) {
        const HVObjectSpec* spec = m_database->specs()->object_spec_at(i);
        if (spec->name() != name && spec->refers_to(name)) append_with_comma(names, spec->name());
    }
    return !names.empty();
}

// Changes the references only, not the name of the spec itself. A failure stops the loop, and the
// specs already handled keep the new name.
int HVDBDefinitions::rename_spec_references(const std::string& oldName, const std::string& newName) {
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i)
        if (is_error(m_database->specs()->object_spec_at(i)->rename_references(oldName, newName)))
            return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// An unknown name is added whatever replace says. For a known spec with the text "b", the text "a"
// gives "a" with replace and "b", a line end and "a" without it. Giving the whole present text
// again without replace changes nothing.
int HVDBDefinitions::define_spec_text(const std::string& name, const std::string& text, bool replace) {
    HVObjectSpec* spec = m_database->specs()->find_spec_by_name(name);
    if (spec == nullptr) {
        HVObjectSpec* made = new HVObjectSpec(name);
        HVNewRecordGuard guard(*m_database, made);
        made->set_text(text);
        if (is_error(m_database->specs()->add_objectspec(made))) return trace_error(HV_LOCATION);
    } else if (replace) {
        spec->set_text(text);
    } else if (spec->text() != text) {
        spec->set_text(spec->text() + "\n" + text);
    }
    // Every spec is built again because heirs hold what they merged from the changed one. Only a
    // severe failure comes back, so an ok does not mean that the new text was free of faults.
    if (is_error(resolve_all_specs(true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The whole text is made first and replaces the file in one step: a failure
// leaves the file as it was.
int HVDBDefinitions::export_definitions(const std::string& fileName) const {
    // Specs come before queries, each in container order, and no file is touched until all of them
    // have been written to memory.
    std::ostringstream text;
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i)
        if (is_error(m_database->specs()->object_spec_at(i)->write_definition(text))) return trace_error(HV_LOCATION);
    for (int i = 0; i < m_database->queries_and_notes()->query_count(); ++i)
        if (is_error(m_database->queries_and_notes()->query_at(i)->write_definition(text))) return trace_error(HV_LOCATION);
    // A folder the user chose that is not there is not made for them.
    if (!directory_exists(directory_part(fileName)))
        return refuse_file("Could not create the file " + fileName, false);
    HVSaveFile file(fileName);
    if (is_error(file.open())) return refuse_file("Could not create the file " + fileName, true);
    file.write(text.str());
    if (is_error(file.commit())) return refuse_file("Could not write to the file " + fileName, true);
    return HVErrC_ok;
}

// A database opened read-only takes no definitions: it could never keep them.
int HVDBDefinitions::refuse_when_read_only() const {
    if (m_database->is_read_only()) return refuse_read_only(HV_LOCATION);
    return HVErrC_ok;
}

// The file is read twice, first into a scratch database and then into this one. read_definitions
// stores block by block, so without the dry run a fault halfway down would leave the blocks above
// it already taken.
int HVDBDefinitions::import_definitions(const std::string& fileName) {
    if (is_error(refuse_when_read_only()) || is_error(check_definition_text(fileName)))
        return trace_error(HV_LOCATION);
    if (is_error(read_definitions(fileName))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBDefinitions::read_definitions(const std::string& fileName) {
    // Tested here as well as in the import, because this method can be called directly.
    if (is_error(refuse_when_read_only())) return trace_error(HV_LOCATION);
    std::string content;
    const int read = read_file_text(fileName, content, kMaxDefinitionBytes);
    // Any status but ok refuses the file, even one that does not count as an error; in that case
    // there is no reported reason to fetch.
    if (read != HVErrC_ok) return refuse_file("Could not open the file " + fileName, is_error(read));
    DefinitionReader reader(*m_database, fileName);
    // The first faulty line ends the reading, but definitions closed before it stay in the
    // database.
    for (const std::string& line : HVDefinitionBlock::lines_of(content))
        if (is_error(reader.take_line(line))) return trace_error(HV_LOCATION);
    if (is_error(reader.finish())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBDefinitions::check_definition_text(const std::string& fileName) const {
    // Everything happens in the scratch database, which is freed on return; this one is only read
    // from.
    std::unique_ptr<HVDatabase> scratch(m_database->create_empty(std::string()));
    if (is_error(scratch->create(std::string(), false))) return trace_error(HV_LOCATION);
    // The present specs go in first, so that the file may inherit or hold specs it does not define
    // itself. This database's queries are not copied.
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i)
        if (is_error(copy_spec_into(*scratch, *m_database->specs()->object_spec_at(i)))) return trace_error(HV_LOCATION);
    if (is_error(scratch->definitions()->read_definitions(fileName)) || is_error(scratch->after_load(false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
