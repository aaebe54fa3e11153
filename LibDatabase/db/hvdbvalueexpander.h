#ifndef HVDBVALUEEXPANDER_H
#define HVDBVALUEEXPANDER_H

#include "LibDatabase/db/spec/hvobjectspec.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HVDBObject;
class HVDBObjectLater;
class HVDBScriptCache;
class HVDBTextPlan;
class HVVariable;
template <class T>
class HVPtrArray;

// Works out the values of one record: its "$<...>" references resolved from the
// record and its ancestors, its "$=(...)" expressions evaluated in the bare
// engine within the budget of the pass under way, the definitions' texts taken
// again for the values not settled, auto-numbers handed out and counted on. It
// holds nothing of its own: it is made for a call on the record it works for,
// which forwards its evaluation operations here.
class HVDBValueExpander {
public:
    explicit HVDBValueExpander(HVDBObject& record) : m_record(record) {}

    // The system values of the variables at the spec's definitions' places
    // are asked for by the keys the spec resolved their tags to, when the
    // record's class has keys; the others by name.
    void use_keys_of(const HVObjectSpec* spec);

    // Brings every variable up to date: the reset pass, the expansion passes
    // while one settles a value, the hand-over of the unsettled system values.
    int evaluate_variables();
    // The same, with the plans of the spec's texts at their definitions' places.
    int evaluate_planned(const std::vector<HVDBTextPlan>* plans);
    // The evaluation of a record whose variables were all just made, unsettled,
    // from a spec whose plain definitions the kinds describe.
    int evaluate_fresh(const std::vector<unsigned char>& kinds);
    // The same for a record read from a file: its variables just made, empty,
    // settled but for the derived ones.
    int evaluate_loaded(const std::vector<unsigned char>& kinds);
    // The same for a record read from a file and fitted to the spec, plain and
    // without derived definitions, its variables not made yet.
    int evaluate_loaded_later(const HVObjectSpec& spec);
    // The bookkeeping of an evaluation of variables that are settled already.
    int evaluate_settled();
    // The same, each settled system value of the list the kinds describe
    // handed to the record in turn, as their settling hands them.
    int evaluate_handed(const std::vector<unsigned char>& kinds, const HVPtrArray<HVVariable>& settled);

    int expand_variable(HVVariable& variable);
    // Resolves the "$<...>" references, then the "$=(...)" expressions; answers
    // HVErrC_okFinished, HVErrC_okNotFinished or an error.
    int expand_text(std::string& text, bool advanceAuto, HVDBScriptCache* cache);
    // The text a reference to name stands for: the reference itself when no
    // variable of that name is found.
    std::string variable_text(const std::string& name, bool searchParents, bool advanceAuto);
    // Counts the '#' markers of the values on by step.
    void advance_numbers(int step);

    // Where the next reference starts at or after pos; the text's size when none does.
    static int find_reference(const std::string& text, int pos);
    // Reads the reference that starts at pos; answers the position of its end.
    static int parse_reference(const std::string& text, int pos, std::string& name, char& modifier, int& levels);
    static int parse_reference_name(const std::string& text, int pos, std::string& name);

    // The most references one text resolves or passes over, and the most
    // markers one value counts on.
    static constexpr int kMaxReferenceSteps = 10000;
    static constexpr int kMaxNumberMarkers = 100;
    // The most bytes the references of one text may search, move and put in:
    // a value that refers to itself grows at every step, and a file may hold
    // one of the longest a line takes.
    static constexpr std::size_t kMaxReferenceWork = std::size_t(16) << 20;
    // The most values worked out within one another, each when a reference
    // reaches it while the one before is worked out.
    static constexpr int kMaxValueDepth = 100;

private:
    // Where a scan of a text for references goes on: the position, the steps
    // taken, the work done and whether every reference met so far was resolved.
    struct ReferenceScan {
        int pos = 0;
        int steps = 0;
        std::size_t work = 0;
        bool finished = true;
    };
    // What an evaluation notes at its start for the database's bookkeeping at its end.
    struct EvaluationStart {
        bool read;
        std::size_t before;
        int sideEffects;
        // The values the value pass had not computed when the evaluation began.
        unsigned long long shortfalls;
    };
    static constexpr int kKindUnknown = -1;

    EvaluationStart begin_evaluation();
    int finish_evaluation(const EvaluationStart& start);
    int settle_variables(const EvaluationStart& start, int pass, int from, bool settled,
                         const std::vector<HVDBTextPlan>* plans = nullptr);
    int settle_variable(HVVariable& variable, int kind, const HVDBTextPlan* plan = nullptr);
    int settle_described(const EvaluationStart& start, const std::vector<unsigned char>& kinds);
    // evaluate_loaded from its start on.
    int settle_loaded(const EvaluationStart& start, const std::vector<unsigned char>& kinds);
    int expand_tracked(HVVariable& variable, const HVDBTextPlan* plan);
    // expand_variable of a variable whose value is the plan's text.
    int expand_planned(HVVariable& variable, const HVDBTextPlan& plan);
    int expand_planned_references(const HVDBTextPlan& plan, bool advanceAuto, std::string& text,
                                  HVDBScriptCache& cache);
    // expand_text from a scan that has reached the given place.
    int expand_rest(std::string& text, bool advanceAuto, HVDBScriptCache* cache, const ReferenceScan& scan);
    int expand_references(std::string& text, bool advanceAuto, ReferenceScan scan);
    // The text a reference stands for, its case changed; false when it does not resolve.
    bool referenced_text(const std::string& name, char modifier, int levels, bool advanceAuto, std::string& value);
    // The text of a variable found from the record by its name (its own or an
    // ancestor's); an auto-number advances, a value not yet worked out is.
    std::string text_of(HVVariable& variable, const std::string& name, bool advanceAuto);
    bool is_provided(const HVVariable& variable) const;
    // The record's system value of the variable at index in its list.
    std::string system_value(const HVVarSpec& variable, int index) const;
    // What the records below read of the record's variables.
    std::size_t variables_fingerprint() const;
    std::unique_ptr<HVDBObjectLater> make_later(const std::shared_ptr<const HVObjectSpec::LaterPlan>& plan) const;

    HVDBObject& m_record;
    // The keys of the record's class, and the plan of the spec's tags under them.
    const HVSystemKeys* m_classKeys = nullptr;
    std::shared_ptr<const HVObjectSpec::SystemKeyPlan> m_keys;
};

#endif
