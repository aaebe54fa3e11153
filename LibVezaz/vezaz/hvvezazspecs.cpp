// The vezaz's system variables, its default specs and the adoption of the
// records of files from before the specs existed.
#include "LibVezaz/vezaz/hvvezaz.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hveventdata.h"
#include "LibVezaz/vezaz/hvjournaldata.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"

#include <utility>
#include <vector>

namespace {
// The fields every vezaz entry answers, in the order they are offered.
struct SystemVariable {
    const char* tag;
    // Handed on to HVVarSpec as it stands; in this file only 'f' has an effect, as it brings a
    // format along.
    char constraint;
};

const SystemVariable kSystemVariables[] = {
    {"Id", 'n'},                {"Spec", 'n'},           {"Title", 'n'},
    {"Details", 'n'},           {"Children", 'n'},       {"EntryType", 'n'},
    {"Start_Time", 'd'},        {"End_Time", 'd'},       {"Start_After", 'd'},
    {"Due_Date", 'd'},          {"Repeating", 'b'},      {"Repeat_Start", 'n'},
    {"Repeat_Due", 'n'},        {"Begin_Repeating", 'd'}, {"Finish_Repeating", 'd'},
    {"Exclude_Repeating", 'n'}, {"Duration", 'u'},       {"TotalDuration", 'u'},
    {"Remaining", 'n'},         {"TotalRemaining", 'u'}, {"Spent", 'u'},
    {"Complete", 'n'},          {"IsComplete", 'n'},     {"IsActive", 'n'},
    {"AutoProgress", 'n'},      {"Priority", 'f'},       {"Depend_Title", 'n'},
    {"Prevent_Other_Depend", 'n'}, {"Prevent_Depend", 'n'}, {"Resource", 'n'},
    {"TimeType", 'n'},          {"Baseline_Duration", 'n'}, {"Baseline_Start", 'd'},
    {"Baseline_End", 'd'},      {"Baseline_Progress", 'b'}, {"Bookmark", 'b'},
    {"Preserve", 'b'},          {"Report", 'b'},         {"Command", 'n'},
    {"ExecCommand", 'n'}};

// A printf format with one decimal, so 7 reads 7.0. It goes with the 'f' constraint, which
// Priority alone has in the table.
const char kPriorityFormat[] = "%.1f";
// A record that has this spec counts as having none of its own: adopt_default_spec may replace it.
const std::string kGenericSpec = "Default";
// A record filed under this member tag is treated like one with an empty tag and is moved to the
// tag of its kind.
const std::string kGenericMember = "Object";
const std::string kTopLevelSpec = "TopLevel";

// The type is put between the quotes unescaped, so it must hold no quote itself. "Event" gives
// $<EntryType> = eval("Event"); and a line end.
std::string entry_type_line(const std::string& type) { return "$<EntryType> = eval(\"" + type + "\");\n"; }

// A member line declares the tag as a child of the spec, with no default spec.
std::string member_lines(const std::vector<std::pair<std::string, std::string>>& members) {
    // Each pair is the tag first, then the spec name: {"Object", "Default"} gives $[Object] =
    // ${Default}[]; on a line of its own. An empty list gives empty text.
    std::string text;
    for (const auto& member : members) text += "$[" + member.first + "] = ${" + member.second + "}[];\n";
    return text;
}

// The default specs in the order they are defined, with their texts.
std::vector<std::pair<std::string, std::string>> default_specs() {
    // These two members are shared by the person, group and prayer specs below. In the list a spec
    // comes after the default specs its text names: the group follows the person, and the top
    // level, which names them all, is last. Keep that order when adding one.
    const std::pair<std::string, std::string> journal(HVVezazTag_Journal, HVVezazSpec_DefaultJournal);
    const std::pair<std::string, std::string> event(HVVezazTag_Event, HVVezazSpec_DefaultEvent);
    return {
        {HVVezazSpec_DefaultJournal, entry_type_line("Journal")},
        {HVVezazSpec_DefaultEvent, entry_type_line("Event")},
        {HVVezazSpec_DefaultPerson, entry_type_line("Person") + member_lines({journal, event})},
        {HVVezazSpec_DefaultGroup,
         entry_type_line("Person") + member_lines({journal, event, {HVVezazTag_Person, HVVezazSpec_DefaultPerson}})},
        {HVVezazSpec_DefaultPrayer, entry_type_line("Prayer") + member_lines({journal, event})},
        {kTopLevelSpec, member_lines({{kGenericMember, kGenericSpec},
                                      {HVVezazTag_Prayer, HVVezazSpec_DefaultPrayer},
                                      {HVVezazTag_Person, HVVezazSpec_DefaultPerson},
                                      {HVVezazTag_Journal, HVVezazSpec_DefaultJournal},
                                      {HVVezazTag_Event, HVVezazSpec_DefaultEvent},
                                      {HVVezazTag_Group, HVVezazSpec_DefaultGroup}})}};
}
}  // namespace

// Offers the table's variables to one spec, in table order. The results of add_var_spec are not
// looked at, so the method reports HVErrC_ok whatever was dropped.
int HVVezaz::add_standard_variables(HVObjectSpec* spec) {
    for (const SystemVariable& variable : kSystemVariables) {
        const std::string param = variable.constraint == 'f' ? kPriorityFormat : "";
        // A variable the spec defines itself keeps its definition: add_var_spec drops ours.
        spec->add_var_spec(new HVVarSpec(variable.tag, std::string(), false, false, true, false, false,
                                         variable.constraint, param));
    }
    return HVErrC_ok;
}

// Defines every default spec without looking for one already there, then adopts the records. The
// first failure ends the run: specs defined before it stay, and no record is adopted.
int HVVezaz::install_default_specs() {
    for (const auto& spec : default_specs()) {
        const int status = define_spec_text(spec.first, spec.second, false);
        if (is_error(status)) return traced(status, HV_LOCATION);
    }
    // Adoption has to come last, because adopt_default_spec finds the specs by name and leaves a
    // record's spec alone when the name is not known.
    return adopt_all_records();
}

// Only what is missing is defined: a spec that is there keeps its text as the
// user left it, and the engine's own top level spec takes the vezaz's members
// once.
int HVVezaz::install_missing_default_specs() {
    // Remembers whether this call added anything, which decides at the end if the records are
    // walked.
    bool defined = false;
    for (const auto& spec : default_specs()) {
        const HVObjectSpec* present = specs()->find_spec_by_name(spec.first);
        // For the top level spec being present is not enough, since the engine makes one without
        // our members. Its prayer member stands for the whole set: once that child is found, the
        // text is not defined again.
        const bool complete = spec.first == kTopLevelSpec
                                  ? present != nullptr && present->find_child(HVVezazTag_Prayer) != nullptr
                                  : present != nullptr;
        if (complete) continue;
        const int status = define_spec_text(spec.first, spec.second, false);
        if (is_error(status)) return traced(status, HV_LOCATION);
        defined = true;
    }
    // With nothing missing the records are not touched, so a call on a complete vezaz costs only
    // the lookups.
    return defined ? adopt_all_records() : HVErrC_ok;
}

// Takes the kinds one after another, each container with its own default spec and member tag. Once
// a step fails the later kinds are skipped, while the records adopted before stay as they are.
int HVVezaz::adopt_all_records() {
    int status = adopt_all(m_prayerData->m_prayers, HVVezazSpec_DefaultPrayer, HVVezazTag_Prayer);
    if (!is_error(status)) status = adopt_all(m_personData->m_groups, HVVezazSpec_DefaultGroup, HVVezazTag_Group);
    if (!is_error(status))
        status = adopt_all(m_personData->m_people, HVVezazSpec_DefaultPerson, HVVezazTag_Person);
    if (!is_error(status))
        status = adopt_all(m_journalData->m_journals, HVVezazSpec_DefaultJournal, HVVezazTag_Journal);
    if (!is_error(status)) status = adopt_all(m_eventData->m_events, HVVezazSpec_DefaultEvent, HVVezazTag_Event);
    return is_error(status) ? traced(status, HV_LOCATION) : HVErrC_ok;
}

// The calls in adopt_all_records instantiate this, which is why the body can stand in a source
// file. T must derive from HVDBObject for its pointers to go into the list.
template <class T>
int HVVezaz::adopt_all(const HVDBContainer<T>& container, const std::string& specName, const std::string& tag) {
    // Moving a record resolves the database, which files the records anew: the
    // list is taken first.
    std::vector<HVDBObject*> records;
    for (int i = 0; i < container.size(); ++i) records.push_back(container.at(i));
    // A failure stops at that record; those before it keep their new place and spec.
    for (HVDBObject* record : records) {
        const int status = adopt_default_spec(record, specName, tag);
        if (is_error(status)) return traced(status, HV_LOCATION);
    }
    return HVErrC_ok;
}

// Settles two things separately: where the record is filed, then which spec it has. A record can
// be moved and keep its spec, or stay in place and get the default one.
int HVVezaz::adopt_default_spec(HVDBObject* record, const std::string& specName, const std::string& tag) {
    // Any other tag means the record already has a proper place, perhaps under another entry, and
    // it is not pulled up to the vezaz.
    if (record->member_tag().empty() || record->member_tag() == kGenericMember) {
        const int status = tree()->move_object(record, this, tag);
        if (is_error(status)) return traced(status, HV_LOCATION);
    }
    const int generic = specs()->spec_id_by_name(kGenericSpec);
    const int spec = specs()->spec_id_by_name(specName);
    // Without the default spec there is nothing to apply. This is no error, and a move made above
    // stands.
    if (spec < 0) return HVErrC_ok;
    // Only a record with no spec or the generic one goes on. With generic 4 and spec 9, a record
    // at -1 or 4 gets 9, while one at 12 keeps its own.
    if (record->spec_id() >= 0 && record->spec_id() != generic) return HVErrC_ok;
    const int status = apply_spec(record, spec, false);
    return is_error(status) ? traced(status, HV_LOCATION) : HVErrC_ok;
}
