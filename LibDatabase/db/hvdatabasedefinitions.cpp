// Definitions files: the specs and queries of a database as text blocks,
// written out, checked on a scratch database and read in by name.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdefinitionblock.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvquery.h"
#include "LibDatabase/db/hvschemastartup.h"

#include <memory>
#include <sstream>

namespace {

// Far above any schema; a larger file is refused rather than read.
const size_t kMaxDefinitionBytes = 64u << 20;

// A failed file step as the user's error; the system's reason, which the
// file layer reported as a warning, follows on the next line.
int refuse_file(const std::string& message, bool reasonReported) {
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
    if (record.text() != text) {
        record.set_text(text);
        record.mark_modified(HV_LOCATION, true);
    }
    record.set_source(fileName, line);
}

HVQuery* find_query_by_name(const HVDatabase& database, const std::string& name) {
    for (int i = 0; i < database.query_count(); ++i)
        if (database.query_at(i)->name() == name) return database.query_at(i);
    return nullptr;
}

bool begins_with(const std::string& line, const std::string& marker) {
    return line.compare(0, marker.size(), marker) == 0;
}

// The reader's state over the lines of one file. A definition is open while
// its name is set (an empty name is refused when it opens).
class DefinitionReader {
public:
    DefinitionReader(HVDatabase& database, const std::string& fileName) : m_database(database), m_fileName(fileName) {}

    int take_line(const std::string& raw) {
        ++m_line;
        const std::string line = HVDefinitionBlock::trimmed(raw);
        if (m_specName.empty() && m_queryName.empty()) return take_outside(line);
        if (begins_with(line, HVSpecBlock_Close))
            return m_specName.empty() ? extra_tag(HVSpecBlock_Close) : close_spec();
        if (begins_with(line, HVQueryBlock_Close))
            return m_queryName.empty() ? extra_tag(HVQueryBlock_Close) : close_query();
        m_text += HVDefinitionBlock::text_line(raw);
        m_text += '\n';
        return HVErrC_ok;
    }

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

    int close_spec() {
        const int status = store(
            m_database.find_spec_by_name(m_specName), [this] { return new HVObjectSpec(m_specName); },
            [this](HVObjectSpec* spec) { return m_database.add_objectspec(spec); });
        m_specName.clear();
        m_text.clear();
        return status;
    }

    int close_query() {
        const int status = store(
            find_query_by_name(m_database, m_queryName),
            [this] {
                HVQuery* query = m_database.new_query();
                query->set_name(m_queryName);
                return query;
            },
            [this](HVQuery* query) { return m_database.add_query(query); });
        m_queryName.clear();
        m_text.clear();
        return status;
    }

    // A known definition takes the text; a new one gets it before it is added,
    // so that the add's step already holds it.
    template <class Record, class Make, class Add>
    int store(Record* known, Make make, Add add) {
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
    std::string m_specName;
    std::string m_queryName;
    std::string m_text;
    int m_openLine = 0;
    int m_line = 0;
};

// The scratch database of a dry run holds this database's schema: a spec it
// made itself under the same name (the built-in ones) takes the text instead
// of standing beside a copy.
int copy_spec_into(HVDatabase& scratch, const HVObjectSpec& source) {
    HVObjectSpec* existing = scratch.find_spec_by_name(source.name());
    if (existing != nullptr) {
        existing->set_text(source.text());
        return HVErrC_ok;
    }
    HVObjectSpec* copy = new HVObjectSpec(source);
    HVNewRecordGuard guard(scratch, copy);
    if (is_error(scratch.add_objectspec(copy))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

// The whole text is made first and replaces the file in one step: a failure
// leaves the file as it was.
int HVDatabase::export_definitions(const std::string& fileName) {
    std::ostringstream text;
    for (int i = 0; i < object_spec_count(); ++i)
        if (is_error(object_spec_at(i)->write_definition(text))) return trace_error(HV_LOCATION);
    for (int i = 0; i < query_count(); ++i)
        if (is_error(query_at(i)->write_definition(text))) return trace_error(HV_LOCATION);
    // A folder the user chose that is not there is not made for them.
    if (!directory_exists(directory_part(fileName)))
        return refuse_file("Could not create the file " + fileName, false);
    HVSaveFile file(fileName);
    if (is_error(file.open())) return refuse_file("Could not create the file " + fileName, true);
    file.write(text.str());
    if (is_error(file.commit())) return refuse_file("Could not write to the file " + fileName, true);
    return HVErrC_ok;
}

int HVDatabase::import_definitions(const std::string& fileName) {
    if (is_error(check_definition_text(fileName))) return trace_error(HV_LOCATION);
    if (is_error(read_definitions(fileName))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::read_definitions(const std::string& fileName) {
    std::string content;
    const int read = read_file_text(fileName, content, kMaxDefinitionBytes);
    if (read != HVErrC_ok) return refuse_file("Could not open the file " + fileName, is_error(read));
    DefinitionReader reader(*this, fileName);
    for (const std::string& line : HVDefinitionBlock::lines_of(content))
        if (is_error(reader.take_line(line))) return trace_error(HV_LOCATION);
    if (is_error(reader.finish())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::check_definition_text(const std::string& fileName) {
    std::unique_ptr<HVDatabase> scratch(create_empty(std::string()));
    if (is_error(scratch->create(std::string(), false))) return trace_error(HV_LOCATION);
    for (int i = 0; i < object_spec_count(); ++i)
        if (is_error(copy_spec_into(*scratch, *object_spec_at(i)))) return trace_error(HV_LOCATION);
    if (is_error(scratch->read_definitions(fileName)) || is_error(scratch->after_load(false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
