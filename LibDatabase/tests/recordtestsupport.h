#ifndef RECORDTESTSUPPORT_H
#define RECORDTESTSUPPORT_H

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibObject/object/hvobject.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace recordtest {

// Noon of 1 March 2024, UTC: "now" of the record tests.
const long long kNow = 1709294400;

// The record of one object block of the text format (null when the block is not
// one of a record).
inline std::unique_ptr<HVDBObject> read_record(const std::string& text) {
    HVObject* made = nullptr;
    HVObject::read_new_from_text(text, &made, 0);
    auto* record = dynamic_cast<HVDBObject*>(made);
    if (record == nullptr) delete made;
    return std::unique_ptr<HVDBObject>(record);
}

// A spec named "Kind" read from the text format, as a file may hold one (a
// tag defined twice, say): each definition a tag, a text and its further
// lines of the stored form.
struct StoredDefinition {
    std::string tag;
    std::string text;
    std::string lines;
};

inline std::unique_ptr<HVDBObject> read_spec(const std::vector<StoredDefinition>& definitions) {
    std::string text = "{HVObjectSpec\n!name!Kind\n";
    for (const StoredDefinition& d : definitions)
        text += "@varSpec\n{HVVarSpec\n!t!" + d.tag + "\n!s!" + d.text + "\n" + d.lines + "}\n";
    return read_record(text + "}\n");
}

inline std::string written(const HVObject& object) {
    std::string text;
    object.write_to_text(text, 0);
    return text;
}

// The record's own variable of that tag, which the test expects to be there.
inline HVVariable& variable(const HVDBObject& record, const std::string& tag) {
    HVVariable* found = record.find_variable(tag, false);
    if (found == nullptr) throw std::runtime_error("no variable " + tag);
    return *found;
}

// The dump of each of the record's variables, then its written text.
inline std::string described(const HVDBObject& record) {
    std::ostringstream out;
    for (int i = 0; i < record.variable_count(false); ++i) {
        record.variable_at(i, false)->dump(out, 0);
        out << '\n';
    }
    return out.str() + written(record);
}

// A definition a test gives its spec: tag, text and kind.
struct Definition {
    const char* tag;
    const char* text;
    bool derived;
    bool prompt;
    bool sysValue;
    bool autoNumber;
};

inline void add_definitions(HVObjectSpec& spec, const std::vector<Definition>& definitions) {
    for (const Definition& d : definitions)
        spec.add_var_spec(new HVVarSpec(d.tag, d.text, d.derived, d.prompt, d.sysValue, d.autoNumber, false, 'n', ""));
}

// A record that keeps one variable itself, as entries keep their dates.
class ProvidingRecord : public HVDBObject {
public:
    explicit ProvidingRecord(const std::string& provided) : m_provided(provided) {}
    bool provides_variable(const std::string& tag) const override { return tag == m_provided; }
    std::string system_value(const std::string& name, const std::string&) const override {
        return name == m_provided ? "own " + name : "$<" + name + ">";
    }

private:
    std::string m_provided;
};

// Records for the tests of the containers: a record of a given id and member
// tag, dumped as its id and tag only, and two such classes, as a container of
// one must refuse the other.
class TaggedRecord : public HVDBObject {
public:
    TaggedRecord(int id, const std::string& memberTag) {
        read_from_text("{HVDBObject\n!I!" + std::to_string(id) + "\n!M!" + memberTag + "\n}\n", 0);
    }
    std::ostream& dump(std::ostream& out, int indent) const override {
        HVDump d("HVDBObject", &out, indent);
        d.add("m_memberTag", member_tag());
        return out;
    }
};

struct SpecRecord : TaggedRecord {
    using TaggedRecord::TaggedRecord;
};

struct QueryRecord : TaggedRecord {
    using TaggedRecord::TaggedRecord;
};

}  // namespace recordtest

#endif
