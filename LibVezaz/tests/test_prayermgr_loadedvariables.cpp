// A record read from a file makes its variables only when it is first asked
// for them. Twin prayer files, one opened so and one with every record's
// variables made at its fit, go through the same random operations of the
// program (the passes, the checker, queries, edits committed and undone,
// variables set and read, saves and opens): the checker's items, the query
// results and the written files must be alike after every step, and every
// record's dump and variables at the end, byte for byte.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibDate/date/hvdateslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hvtest::kPrayerNow;

// How records read from a file make their variables, while it lasts.
class MakingVariables {
public:
    explicit MakingVariables(bool later) { HVDBObject::set_makes_loaded_variables_later(later); }
    ~MakingVariables() { HVDBObject::set_makes_loaded_variables_later(true); }
    MakingVariables(const MakingVariables&) = delete;
    MakingVariables& operator=(const MakingVariables&) = delete;
};

const char* const kWords[] = {"healing", "Walk", "Für alle 100%", "", "a:b", "$<Title> again", "work"};

std::string word(std::mt19937& random) { return kWords[random() % (sizeof kWords / sizeof kWords[0])]; }

// One of the twins: a vezaz on disk, its checker, and how it reads records.
struct Twin {
    Twin(const std::string& name, bool later)
        : vezaz(HVVezaz_AppType), path(hvtest::fresh_dir(name) + "/Prayers" + HVApplication::instance()->extension()),
          later(later) {
        hvtest::QuietErrors quiet;
        EXPECT_EQ(vezaz.create(path, true), HVErrC_ok);
        checker.set_database(&vezaz);
    }
    // Saved, closed and opened again, with the pass the window runs at the start.
    void reopen() {
        hvtest::QuietErrors quiet;
        const MakingVariables making(later);
        ASSERT_EQ(vezaz.save(true, false, false), HVErrC_ok);
        ASSERT_EQ(vezaz.unload(), HVErrC_ok);
        ASSERT_EQ(vezaz.open(path, false, std::string(), false, true, true), HVErrC_ok);
        checker.set_database(&vezaz);
        ASSERT_EQ(vezaz.update(0), HVErrC_ok);
    }
    HVPrayerMgr& mgr() { return *vezaz.prayer_mgr(); }
    HVDPrayer* prayer(unsigned pick) {
        return mgr().prayer_count() == 0 ? nullptr : mgr().prayer_at(static_cast<int>(pick % mgr().prayer_count()));
    }
    HVDBObject* record(unsigned pick) {
        const int count = vezaz.object_slot_count();
        for (int i = 0; i < count; ++i) {
            HVDBObject* record = vezaz.object_at(static_cast<int>((pick + static_cast<unsigned>(i)) % count));
            if (record != nullptr && record != &vezaz && record->state() != 'D') return record;
        }
        return nullptr;
    }
    template <class Change>
    void commit(HVDBObject* record, const std::string& label, Change change) {
        hvtest::commit_change(vezaz, record, label, change);
    }

    HVVezaz vezaz;
    std::string path;
    bool later;
    HVDBChecker checker;
};

void add_update(Twin& twin, HVDPrayer& prayer, std::mt19937& random) {
    HVDBObject* made = nullptr;
    ASSERT_EQ(twin.vezaz.journal_mgr()->new_journal(&prayer, &made), HVErrC_ok);
    HVDJournal* update = dynamic_cast<HVDJournal*>(made);
    ASSERT_NE(update, nullptr);
    update->set_summary("Update " + word(random));
    update->set_text(word(random));
}

// A file of prayer types, prayers with titles and details, people, events
// and updates, drawn by the seed.
void fill(Twin& twin, unsigned seed, HVFixedClock& clock) {
    std::mt19937 random(seed);
    HVPrayerMgr& mgr = twin.mgr();
    for (int t = 0; t < 2; ++t) {
        HVDPrayerType* type = nullptr;
        ASSERT_EQ(mgr.new_prayer_type(type), HVErrC_ok);
        type->set_name("Type " + std::to_string(t));
        type->set_max_score(8.0 + static_cast<double>(random() % 8));
    }
    const int prayers = 6 + static_cast<int>(random() % 12);
    for (int i = 0; i < prayers; ++i) {
        HVDPrayer* prayer = new HVDPrayer();
        ASSERT_EQ(twin.vezaz.add_object(prayer, &twin.vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1),
                  HVErrC_ok);
        prayer->set_type(*mgr.type_at(static_cast<int>(random() % 2)));
        prayer->set_summary("Prayer " + std::to_string(i) + " " + word(random));
        prayer->set_text(word(random));
        prayer->edit_schedule().set_urgency(1.0 + static_cast<double>(random() % 20));
        if (random() % 3 != 0) {
            clock.set_unix_seconds(kPrayerNow - static_cast<long long>(random() % (20 * 86400)));
            prayer->mark_prayed(8.0);
            clock.set_unix_seconds(kPrayerNow);
        }
        if (random() % 2 == 0) {
            HVDPerson* person = nullptr;
            ASSERT_EQ(twin.vezaz.person_mgr()->new_person(person, "Person " + std::to_string(i)), HVErrC_ok);
            prayer->set_person_id(person->id());
        }
        if (random() % 4 == 0) {
            HVDBObject* made = nullptr;
            ASSERT_EQ(twin.vezaz.event_mgr()->new_event(prayer, &made), HVErrC_ok);
            HVDate start;
            start.set_from_unix_seconds(kPrayerNow + static_cast<long long>(random() % 72) * 3600, 0);
            dynamic_cast<HVDEvent*>(made)->set_time(HVDateSlot::from_range(start, start, false));
        }
        for (unsigned u = random() % 3; u > 0; --u) add_update(twin, *prayer, random);
    }
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the checker finds, by its items.
std::string checked(Twin& twin) {
    EXPECT_EQ(twin.checker.check(0, true), HVErrC_ok);
    std::ostringstream out;
    for (int i = 0; i < twin.checker.size(); ++i) twin.checker.get_item(i)->dump(out, 0);
    return out.str();
}

std::string queried(Twin& twin, const std::string& text) {
    HVQuery query;
    query.set_text(text);
    HVQueryResult result;
    std::ostringstream out;
    out << query.run(&twin.vezaz, result) << ' ' << result.row_id_count() << '\n';
    result.dump(out, 0);
    return out.str();
}

// Every record's dump and each of its variables as the general look finds
// them; the database's own dump tells its path and the program's change
// counts, which the twins cannot share.
std::string everything(Twin& twin) {
    std::ostringstream out;
    for (int i = 0; i < twin.vezaz.object_slot_count(); ++i) {
        HVDBObject* record = twin.vezaz.object_at(i);
        if (record == nullptr || record == &twin.vezaz) continue;
        record->dump(out, 0);
        for (int v = 0; v < record->variable_count(false); ++v) {
            const HVVariable* variable = record->variable_at(v, false);
            out << variable->tag() << '=' << record->variable_text(variable->tag(), false, false) << '\n';
        }
    }
    return out.str();
}

// Where two long texts first differ, with a little of each from there: a
// diff of texts this long would take too much memory.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return std::string();
    const std::size_t from = at < 200 ? 0 : at - 200;
    return "at " + std::to_string(at) + ":\n" + a.substr(from, 400) + "\n---- against ----\n" + b.substr(from, 400);
}

const int kSteps = 14;

// One operation of the seed's choice on a twin; what it gives to compare.
std::string operate(Twin& twin, int step, unsigned pick, unsigned value, HVFixedClock& clock, long long& now) {
    hvtest::QuietErrors quiet;
    const MakingVariables making(twin.later);
    std::mt19937 random(value);
    HVDPrayer* prayer = twin.prayer(pick);
    HVDBObject* record = twin.record(pick);
    std::ostringstream seen;
    switch (prayer == nullptr ? 0 : step) {
        case 0: EXPECT_EQ(twin.vezaz.update(0), HVErrC_ok); break;
        case 1: seen << checked(twin); break;
        case 2:
            seen << queried(twin, "Condition: From=y, Value=Title, Regex=\".*healing.*\";\n"
                                  "Field: Title=Title, From=y, Value=Title;\nField: Details=Details, From=y, Value=Details;\n");
            break;
        case 3: {
            // Any entry: the prayers have made their variables in the passes,
            // the others may still wait.
            HVDEntry* entry = dynamic_cast<HVDEntry*>(record);
            if (entry == nullptr) entry = prayer;
            twin.commit(entry, "Title", [&] {
                entry->set_summary(word(random));
                entry->set_text(word(random));
                // Within the edit the variables still hold the fit's values.
                seen << entry->variable_text("Title", false, false) << '|'
                     << entry->variable_text("Details", false, false);
            });
            break;
        }
        case 4: {
            static const char* const kTags[] = {"Title", "Details", "Priority", "Command", "Extra"};
            const std::string tag = kTags[random() % 5];
            twin.commit(record, "Variable", [&] { record->set_variable(tag, word(random), false); });
            break;
        }
        case 5: twin.commit(prayer, "Prayed", [&] { twin.mgr().mark_prayed(8.0, prayer); }); break;
        case 6:
            EXPECT_EQ(twin.vezaz.session()->undo(), HVErrC_ok);
            if (value % 2 == 0) {
                EXPECT_EQ(twin.vezaz.session()->redo(), HVErrC_ok);
            }
            break;
        case 7: twin.reopen(); break;
        case 8: {
            static const char* const kTags[] = {"Title", "Id", "Children", "EntryType", "Due_Date", "Nope"};
            seen << record->variable_text(kTags[value % 6], false, false);
            break;
        }
        case 9: record->dump(seen, 0); break;
        case 10:
            EXPECT_EQ(twin.vezaz.save(true, false, false), HVErrC_ok);
            seen << file_bytes(twin.path);
            break;
        case 11:
            now += 86400;
            clock.set_unix_seconds(now);
            EXPECT_EQ(twin.vezaz.update(0), HVErrC_ok);
            break;
        case 12: twin.commit(prayer, "Update", [&] { add_update(twin, *prayer, random); }); break;
        default:
            EXPECT_EQ(twin.vezaz.change_id(record, twin.vezaz.next_id()), HVErrC_ok);
            EXPECT_EQ(twin.vezaz.evaluate_all(-1, true), HVErrC_ok);
            break;
    }
    return seen.str();
}

class PrayerLoadedVariables : public ::testing::TestWithParam<unsigned> {};

TEST_P(PrayerLoadedVariables, MadeWhenFirstAskedTheyAreWhatTheFitMakes) {
    const unsigned seed = GetParam();
    HVFixedClock clock(kPrayerNow);
    Twin later("loadedlater" + std::to_string(seed), true);
    Twin made("loadedmade" + std::to_string(seed), false);
    for (Twin* twin : {&later, &made}) {
        clock.set_unix_seconds(kPrayerNow);
        fill(*twin, seed, clock);
        twin->reopen();
    }
    ASSERT_FALSE(HasFatalFailure());
    std::mt19937 random(seed * 7919u);
    long long now = kPrayerNow;
    for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
        const int step = static_cast<int>(random() % kSteps);
        const unsigned pick = random();
        const unsigned value = random();
        const long long before = now;
        const std::string ours = operate(later, step, pick, value, clock, now);
        now = before;
        clock.set_unix_seconds(now);
        const std::string theirs = operate(made, step, pick, value, clock, now);
        ASSERT_EQ("", first_difference(ours, theirs)) << "step " << i << " operation " << step;
    }
    EXPECT_EQ("", first_difference(checked(later), checked(made)));
    EXPECT_EQ("", first_difference(everything(later), everything(made)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerLoadedVariables, ::testing::Range(1u, 13u));

// A file let go of while most records still wait to make their variables,
// some made theirs and an edit of a prayer is pending opens again as the twin
// opened once: every record's dump, values and checked items alike.
TEST(PrayerLoadedVariableUnload, AnUnloadWithVariablesWaitingOpensAgainAsAFreshOpen) {
    HVFixedClock clock(kPrayerNow);
    Twin touched("unloadtouched", true);
    Twin fresh("unloadfresh", true);
    for (Twin* twin : {&touched, &fresh}) {
        clock.set_unix_seconds(kPrayerNow);
        fill(*twin, 5, clock);
        twin->reopen();
    }
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 1; i < touched.vezaz.object_slot_count(); i += 3)
        if (HVDBObject* record = touched.vezaz.object_at(i)) record->variable_count(false);
    HVDPrayer* prayer = touched.prayer(1);
    ASSERT_NE(prayer, nullptr);
    ASSERT_EQ(touched.vezaz.begin_edit(prayer->id(), false, -1), HVErrC_ok);
    prayer->set_summary("Never committed");
    {
        hvtest::QuietErrors quiet;
        ASSERT_EQ(touched.vezaz.unload(), HVErrC_ok);
        ASSERT_EQ(touched.vezaz.open(touched.path, false, std::string(), false, true, true), HVErrC_ok);
        touched.checker.set_database(&touched.vezaz);
        ASSERT_EQ(touched.vezaz.update(0), HVErrC_ok);
    }
    EXPECT_EQ("", first_difference(checked(touched), checked(fresh)));
    EXPECT_EQ("", first_difference(everything(touched), everything(fresh)));
}

}  // namespace

namespace {

// The prayers' spec of each case, and the variables the file holds of its own
// for every third prayer (none where empty).
struct CheckCase {
    const char* name;
    const char* spec;
    const char* stored;
};

const CheckCase kCheckCases[] = {
    {"the system values alone", "", ""},
    {"a prompt", "$<Ask> = prompt(\"Who?\");\n", ""},
    {"a prompt answered in the file", "$<Ask> = prompt(\"Who?\");\n", "Ask"},
    {"derived values", "$<EntryType> = eval(\"Prayer\");\n$<Fixed> = eval(\"always\");\n", ""},
    {"a prompt beside derived values", "$<EntryType> = eval(\"Prayer\");\n$<Ask> = prompt();\n", ""},
    {"extra variables read from the file", "$<EntryType> = eval(\"Prayer\");\n", "Extra"},
    {"a reference", "$<Echo> = init(\"$<Title>!\");\n", ""},
};

// The case's spec given to the twin's prayers, with their stored variables.
void use_case(Twin& twin, const CheckCase& c) {
    hvtest::QuietErrors quiet;
    const HVObjectSpec* spec = twin.vezaz.find_object_spec(twin.mgr().prayer_at(0)->spec_id());
    ASSERT_NE(spec, nullptr);
    // Not fitted again: the records read at the next open take it.
    ASSERT_EQ(twin.vezaz.define_spec_text(spec->name(), c.spec, false), HVErrC_ok);
    for (int i = 0; i < twin.mgr().prayer_count() && *c.stored != '\0'; i += 3)
        twin.commit(twin.mgr().prayer_at(i), "Stored", [&] { twin.mgr().prayer_at(i)->set_variable(c.stored, "kept", false); });
}

TEST(PrayerLoadedVariableChecks, TheCheckOfARecordNotMadeYetIsTheWalksOfItsVariables) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        HVFixedClock clock(kPrayerNow);
        Twin later(std::string("checklater") + std::to_string(&c - kCheckCases), true);
        Twin made(std::string("checkmade") + std::to_string(&c - kCheckCases), false);
        for (Twin* twin : {&later, &made}) {
            fill(*twin, 5, clock);
            // The prayers take their spec at the open.
            twin->reopen();
            use_case(*twin, c);
            twin->reopen();
        }
        ASSERT_FALSE(HasFatalFailure());
        const std::string walked = checked(made);
        EXPECT_EQ(walked, checked(later));
        // Once every record made its variables, the walk finds the same.
        everything(later);
        EXPECT_EQ(walked, checked(later));
    }
}

}  // namespace

namespace {

// A change of the specs' definitions after the records were read and fitted,
// and before any of them is asked for its variables: the records are not
// fitted again, so each keeps the definitions of its fit.
struct DefinitionChange {
    const char* name;
    // Appended to the text of every spec some record holds, or put in its
    // place; none for a change of a definition itself.
    const char* text;
    bool replace;
    // A change of each spec's definitions in place, after the text's.
    void (*change)(HVObjectSpec& spec);
};

void change_every_text(HVObjectSpec& spec) {
    for (int i = 0; i < spec.var_spec_count(); ++i) spec.var_spec_at(i)->set_spec("changed " + std::to_string(i));
}

void make_none_a_system_value(HVObjectSpec& spec) {
    for (int i = 0; i < spec.var_spec_count(); ++i) spec.var_spec_at(i)->set_sys_value(false);
}

void rename_every_other(HVObjectSpec& spec) {
    for (int i = 0; i < spec.var_spec_count(); i += 2) {
        HVVarSpec renamed("Renamed" + std::to_string(i), "again", false, false, false, false, false, 'n', "");
        *spec.var_spec_at(i) = renamed;
    }
}

const DefinitionChange kDefinitionChanges[] = {
    {"a definition added", "$<Added> = init(\"new\");\n", false, nullptr},
    {"the definitions replaced", "$<Other> = init(\"other\");\n", true, nullptr},
    {"every definition's text changed", nullptr, false, &change_every_text},
    {"no definition a system value", nullptr, false, &make_none_a_system_value},
    {"definitions renamed", nullptr, false, &rename_every_other},
    {"added, then renamed", "$<Added> = init(\"new\");\n", false, &rename_every_other},
};

// The specs the twin's records hold, each once.
std::vector<HVObjectSpec*> specs_in_use(Twin& twin) {
    std::vector<HVObjectSpec*> specs;
    for (int i = 0; i < twin.vezaz.object_slot_count(); ++i) {
        const HVDBObject* record = twin.vezaz.object_at(i);
        if (record == nullptr || record == &twin.vezaz) continue;
        HVObjectSpec* spec = twin.vezaz.find_object_spec(record->spec_id());
        if (spec != nullptr && std::find(specs.begin(), specs.end(), spec) == specs.end()) specs.push_back(spec);
    }
    return specs;
}

void change_definitions(Twin& twin, const DefinitionChange& c) {
    hvtest::QuietErrors quiet;
    const MakingVariables making(twin.later);
    const std::vector<HVObjectSpec*> specs = specs_in_use(twin);
    for (HVObjectSpec* spec : specs) {
        if (c.text != nullptr) {
            ASSERT_EQ(twin.vezaz.define_spec_text(spec->name(), c.text, c.replace), HVErrC_ok);
        }
    }
    // The definitions the text made, when it made any, else those of the fit.
    for (HVObjectSpec* spec : specs_in_use(twin))
        if (c.change != nullptr) c.change(*spec);
}

// A copy of each record the seed picks, made before the record is asked for
// its variables, then the record itself; then what the checker finds and
// every record.
std::string looked_at_after_change(Twin& twin, unsigned seed) {
    hvtest::QuietErrors quiet;
    const MakingVariables making(twin.later);
    std::mt19937 random(seed);
    std::ostringstream seen;
    for (int i = 0; i < 4; ++i) {
        HVDBObject* record = twin.record(random());
        const std::unique_ptr<HVObject> copy(record->clone());
        copy->dump(seen, 0);
        record->dump(seen, 0);
        seen << record->variable_text("Title", false, false) << '\n';
    }
    seen << checked(twin) << everything(twin);
    return seen.str();
}

class PrayerLoadedDefinitionChanges : public ::testing::TestWithParam<unsigned> {};

TEST_P(PrayerLoadedDefinitionChanges, VariablesMadeAfterTheChangeAreWhatTheFitMade) {
    const unsigned seed = GetParam();
    for (const DefinitionChange& c : kDefinitionChanges) {
        SCOPED_TRACE(c.name);
        const std::string name = std::to_string(seed) + "_" + std::to_string(&c - kDefinitionChanges);
        HVFixedClock clock(kPrayerNow);
        Twin later("changelater" + name, true);
        Twin made("changemade" + name, false);
        std::string seen[2];
        for (Twin* twin : {&later, &made}) {
            fill(*twin, seed, clock);
            twin->reopen();
            change_definitions(*twin, c);
            seen[twin == &made] = looked_at_after_change(*twin, seed);
        }
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ("", first_difference(seen[0], seen[1]));
        // Written and read again, the records take the definitions as they are now.
        later.reopen();
        made.reopen();
        EXPECT_EQ("", first_difference(everything(later), everything(made)));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PrayerLoadedDefinitionChanges, ::testing::Range(1u, 4u));

}  // namespace

namespace {

// Values whose texts together pass what two bytes count, in one record and
// spread over several.
TEST(PrayerLoadedVariableChecks, LongValuesAreKeptWhole) {
    HVFixedClock clock(kPrayerNow);
    Twin later("longlater", true);
    Twin made("longmade", false);
    for (Twin* twin : {&later, &made}) {
        fill(*twin, 3, clock);
        twin->reopen();
        const MakingVariables making(twin->later);
        HVDPrayer* first = twin->prayer(0);
        HVDPrayer* second = twin->prayer(1);
        twin->commit(first, "Long", [&] {
            first->set_summary(std::string(40000, 'a') + "end");
            first->set_text(std::string(30000, 'b') + "end");
        });
        twin->commit(second, "Long", [&] { second->set_text(std::string(65535, 'c')); });
        twin->reopen();
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("", first_difference(everything(later), everything(made)));
}

}  // namespace
