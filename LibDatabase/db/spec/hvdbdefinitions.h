#ifndef HVDBDEFINITIONS_H
#define HVDBDEFINITIONS_H

#include <iosfwd>
#include <string>
#include <vector>

class HVDatabase;
class HVObjectSpec;

// The definitions of a database: its specs built from their definition texts
// (inherited specs first, a spec that inherits itself refused), the checks of
// every spec and query, spec texts defined and references renamed, and the
// definitions files that carry specs and queries as text blocks. It works
// through the database's own operations only; what it keeps is the spec build
// under way, shared by the nested builds of the specs a spec inherits.
class HVDBDefinitions {
public:
    HVDBDefinitions() = default;
    // The database the definitions belong to; set once, by the database.
    void set_database(HVDatabase* database);
    std::ostream& dump(std::ostream& out, int indent) const;

    // One spec from its text with its inherited specs; errorLine, when given,
    // takes the line of a child definition that names no spec.
    int resolve_spec(HVObjectSpec* spec, int* errorLine);
    // Every spec (query) in container order: an error status when one is
    // faulty; with keepGoing the others are still tried, a severe failure
    // stops at once.
    int check_specs(bool keepGoing);
    int check_queries(bool keepGoing);
    // The same, where with keepGoing only a severe failure is returned.
    int resolve_all_specs(bool keepGoing);
    int parse_all_queries(bool keepGoing);
    // The other specs that inherit or hold the named one, appended to names.
    bool specs_referring_to(const std::string& name, std::string& names) const;
    int rename_spec_references(const std::string& oldName, const std::string& newName);
    // Adds the spec, replaces its text or extends it by text, then builds
    // every spec again.
    int define_spec_text(const std::string& name, const std::string& text, bool replace);

    // Definitions files. The export replaces the file whole; the import reads
    // it only after a dry run on a scratch database found no fault.
    int export_definitions(const std::string& fileName) const;
    int import_definitions(const std::string& fileName);
    int read_definitions(const std::string& fileName);
    int check_definition_text(const std::string& fileName) const;

    HVDBDefinitions(const HVDBDefinitions&) = delete;
    HVDBDefinitions& operator=(const HVDBDefinitions&) = delete;

private:
    class PassUse;

    int build_spec(HVObjectSpec* spec, int* errorLine);
    int bind_child_specs(HVObjectSpec* spec, int* errorLine) const;
    int refuse_when_read_only() const;

    HVDatabase* m_database = nullptr;
    // The build pass under way: the specs built so far (each is built once
    // per pass, however many specs inherit it) and the chain of specs under
    // construction, through which a spec that inherits itself is found.
    std::vector<const HVObjectSpec*> m_built;
    std::vector<const HVObjectSpec*> m_building;
    bool m_cycleReported = false;
    int m_passUsers = 0;
};

#endif
