#ifndef HVQUERY_H
#define HVQUERY_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/base/data/hvtableentry.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDatabase;
class HVQueryCond;
class HVQueryField;
class HVQueryParser;
class HVQueryPrompt;
class HVQueryResult;

// A stored query: its name, the text the user wrote in the query language,
// and the conditions, output fields and prompts parsed from it. A run binds
// the record types the conditions name to every live record of each type, in
// turn, and each combination that passes every condition becomes a row of the
// result.
class HVQuery : public HVDBObject {
public:
    HVQuery();
    HVQuery(const HVQuery& other);
    ~HVQuery() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // Writing parses the text first, so the stored arrays come from it; a text
    // that does not parse is a warning and the arrays are written as they are.
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    bool uses_specs() const override;
    bool accepts_script_events() const override;

    // The value of a condition or field for the records bound to its types.
    virtual int evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                         std::string& value);
    // Takes the date range and the format of the item about to be evaluated.
    virtual int apply_qualifiers(const HVQueryCond& item);

    static int create(HVObject** out, const HVObject* source);
    void reset(bool resetBase);
    HVQuery& copy_from(const HVQuery& source);
    using HVDBObject::copy_from;

    const std::string& name() const { return m_name; }
    void set_name(const std::string& name);
    const std::string& text() const { return m_text; }
    const std::string& expanded_text() const { return m_expanded; }
    void set_text(const std::string& text);
    void set_source(const std::string& fileName, int line);

    void add_condition(HVQueryCond* condition);
    int add_field(HVQueryField* field);
    int condition_count() const { return m_condition.size(); }
    HVQueryCond* condition_at(int index) const { return m_condition.at(index); }
    int field_count() const { return m_field.size(); }
    HVQueryField* field_at(int index) const { return m_field.at(index); }
    int prompt_count() const { return m_prompt.size(); }
    HVQueryPrompt* prompt_at(int index) const { return m_prompt.at(index); }
    HVQueryPrompt* find_prompt(const std::string& title) const;
    const HVDateSlot& date_range() const { return m_dateRange; }
    const std::string& format() const { return m_format; }

    // Puts the prompts' answers, quoted, in place of their references in a
    // copy of the text and parses that copy, keeping the prompts.
    int apply_prompts();
    // Rebuilds the conditions and fields (and, unless keepPrompts, the
    // prompts) from the expanded text; errorLine gets the line of the failing
    // or the last statement.
    int parse(bool keepPrompts, int* errorLine);
    int parse_condition(HVQueryParser& tokens, const std::string& where);
    int parse_field(HVQueryParser& tokens, const std::string& where);
    int parse_prompt(HVQueryParser& tokens, const std::string& where);
    // The query's block of a definitions file.
    int write_definition(std::ostream& out) const;

    // Parses the text again (date bounds are taken at each run), then fills
    // the result.
    int run(HVDatabase* db, HVQueryResult& result);
    int collect_rows(HVDatabase* db, HVQueryResult& result, int conditionIndex, std::vector<HVDBObject*>& bound);
    int fill_cells(HVDatabase* db, HVQueryResult& result);

    HVQuery& operator=(const HVQuery&) = delete;

private:
    int parse_statement(HVQueryParser& tokens, const std::string& where, bool keepPrompts);
    int parse_stored_text();
    int test_condition(HVDatabase* db, HVQueryResult& result, int conditionIndex, std::vector<HVDBObject*>& bound);
    int bind_type(HVDatabase* db, HVQueryResult& result, int conditionIndex, std::vector<HVDBObject*>& bound,
                  const std::string& type);
    bool tests_value_in_place(const HVQueryCond& condition) const;
    int test_value_in_place(HVDatabase* db, HVQueryResult& result, int conditionIndex, std::vector<HVDBObject*>& bound,
                            const HVDBObject& record);
    int field_records(const HVDatabase* db, const HVQueryField& field, const std::vector<HVDBObject*>& rowRecords,
                      std::vector<HVDBObject*>& records) const;
    bool fills_cells_when_found(const HVQueryResult& result) const;
    bool conditions_bind(const std::string& type) const;
    int fill_row(HVDatabase* db, HVQueryResult& result, const std::vector<HVDBObject*>& rowRecords, int row);

    HVDateSlot m_dateRange;
    std::string m_format;
    std::string m_name;
    std::string m_text;
    std::string m_expanded;
    HVPtrArray<HVQueryCond> m_condition;
    HVPtrArray<HVQueryField> m_field;
    HVPtrArray<HVQueryPrompt> m_prompt;
    std::string m_fileName;
    int m_fileLine;
    // Per condition, its records and its value while a record is tested,
    // kept from record to record so that testing one allocates nothing; not
    // stored.
    struct ConditionScratch {
        std::vector<HVDBObject*> m_records;
        std::string m_value;
    };
    std::vector<ConditionScratch> m_scratch;
    // The records of a cell's field and the cell, its text keeping its room
    // from cell to cell.
    struct CellScratch {
        std::vector<HVDBObject*> m_records;
        HVTableEntry m_entry{std::string(), HVId(-1, -1, -1), HVColour(100, 100, 100, 100), -1};
    };
    CellScratch m_cellScratch;
    // During a run: each row's cells are filled as the row is found.
    bool m_fillWhenFound = false;
};

#endif
