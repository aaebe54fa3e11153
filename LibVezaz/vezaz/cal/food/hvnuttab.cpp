// The food-composition table: loading its files on a thread of its own, and the status the
// GUI thread reads.
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/vezaz/cal/food/hvcalimport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

const char* const kFoodFile = "NUTTABFood.txt";
const char* const kValuesFile = "NUTTABVals.txt";
const std::size_t kFoodFields = 15;
const std::size_t kValueFields = 7;
const int kFatValue = 1;
const int kSaturatedFatValue = 2;
// A status is severity * 100000 + the code's index.
const int kSeverityFactor = 100000;

HVNuttab* s_instance = nullptr;

// Nutrient codes of the values file and the catalogue values they fill.
int value_for_code(const std::string& code) {
    static const std::unordered_map<std::string, int> kValues = {
        {"ENERGY-04DF", 145}, {"FAT", kFatValue}, {"TOTAL_SATURAT-04", kSaturatedFatValue}, {"???", 3},
        {"CHOL", 4},          {"AVAILCHOCNS", 5}, {"TOTALSUGARS", 6}, {"AOACDFTOTW", 7},
        {"PROT", 8},          {"NA", 9},          {"CA", 10},         {"K", 11},
        {"ETOHM", 12},        {"CAFFEINE", 13},   {"FE", 14},         {"MG", 15},
        {"P", 16},            {"ZN", 17},         {"FOLATETOT", 18},  {"RET", 19},
        {"B1", 20},           {"B2", 21},         {"B3", 22},         {"VITC", 23},
        {"VITE", 24}};
    const auto found = kValues.find(code);
    return found != kValues.end() ? found->second : -1;
}

// The C library's reading: text that is no number gives 0.
double plain_number(const std::string& text) { return HVNumberFormat::read_c_number(text); }

// Reads a table file line by line after its header, each line tidied and split
// into its quoted fields; the visit sees the lines of the file's field count.
// A stop request ends the read between lines.
template <class Visit>
int each_table_line(const std::string& path, std::size_t fieldCount, const HVThread& loader, Visit visit) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open %s", path.c_str());
    std::string line;
    std::vector<std::string> fields;
    std::getline(in, line);
    while (std::getline(in, line) && !loader.stop_requested()) {
        tidy_whitespace(line, true, true, false, false);
        HVNuttab::split_quoted_fields(line, fields);
        if (fields.size() != fieldCount) continue;
        if (is_error(visit(fields))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The unit of each name, looked up once per name: a table names a few units
// on its every line. The first names met are kept, up to a handful.
class UnitNames {
public:
    int unit_of(const std::string& name) {
        for (const auto& known : m_known)
            if (known.first == name) return known.second;
        const int unit = HVUnits::unit_from_name(name);
        if (m_known.size() < kKept) m_known.emplace_back(name, unit);
        return unit;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::vector<std::pair<std::string, int>> m_known;
};

// One line of the values file that names a known food and value.
struct ValueLine {
    std::uint32_t food;
    int valueId;
    double amount;
};
const std::uint32_t kNoFood = UINT32_MAX;

// The first food of each external id, looked up once per value line: an
// open-addressing table of hash tags and places, at most half full, the ids
// in one array beside it (a node map chased two scattered pointers a line).
class ExtIdTable {
public:
    explicit ExtIdTable(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        m_slots.assign(size, Slot{0, 0});
        m_mask = size - 1;
        m_ids.reserve(count);
    }
    // Gives the id the next place; false, adding nothing, when it has one.
    // Never more ids than the count made for.
    bool add(const std::string& id) {
        const std::size_t hash = std::hash<std::string>()(id);
        std::size_t at = hash & m_mask;
        for (; m_slots[at].place != 0; at = (at + 1) & m_mask)
            if (holds(m_slots[at], hash, id)) return false;
        m_ids.push_back(id);
        m_slots[at] = Slot{tag_of(hash), static_cast<std::uint32_t>(m_ids.size())};
        return true;
    }
    // The id's place, kNoFood for none.
    std::uint32_t find(const std::string& id) const {
        const std::size_t hash = std::hash<std::string>()(id);
        for (std::size_t at = hash & m_mask; m_slots[at].place != 0; at = (at + 1) & m_mask)
            if (holds(m_slots[at], hash, id)) return m_slots[at].place - 1;
        return kNoFood;
    }

private:
    struct Slot {
        std::uint32_t tag;
        // One past the id's place; 0 for an empty slot.
        std::uint32_t place;
    };
    // The slot's place comes from the hash's low bits, its tag from the high.
    static std::uint32_t tag_of(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    bool holds(const Slot& slot, std::size_t hash, const std::string& id) const {
        return slot.tag == tag_of(hash) && m_ids[slot.place - 1] == id;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask;
    std::vector<std::string> m_ids;
};

// Orders the lines by food, each food's in the file's order (a counting
// sort); answers where each food's lines start, and their end last.
std::vector<std::uint32_t> group_by_food(std::vector<ValueLine>& lines, std::size_t foods) {
    std::vector<std::uint32_t> starts(foods + 1, 0);
    for (const ValueLine& line : lines) ++starts[line.food + 1];
    for (std::size_t f = 0; f < foods; ++f) starts[f + 1] += starts[f];
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    std::vector<ValueLine> grouped(lines.size());
    for (const ValueLine& line : lines) grouped[next[line.food]++] = line;
    lines.swap(grouped);
    return starts;
}

// Sets one food's amounts from its lines. Saturated fat comes as a share of
// the same food's total fat, which may come later in the file.
class FoodValues {
public:
    explicit FoodValues(HVCalMgr& manager)
        : m_manager(manager), m_saturatedTarget(manager.target_id_for_value(kSaturatedFatValue)) {}

    void apply(HVDInput& food, const ValueLine* begin, const ValueLine* end) {
        bool fatKnown = false;
        double fat = 0;
        bool waiting = false;
        double waitingPercent = 0;
        for (const ValueLine* line = begin; line != end; ++line) {
            if (line->valueId == kSaturatedFatValue) {
                if (fatKnown) set_saturated(food, line->amount, fat);
                waiting = !fatKnown;
                waitingPercent = line->amount;
                continue;
            }
            if (line->valueId == kFatValue) {
                fatKnown = true;
                fat = line->amount;
                if (waiting) set_saturated(food, waitingPercent, fat);
                waiting = false;
            }
            const int targetId = target_of(line->valueId);
            if (targetId >= 0) food.set_target_amount(targetId, line->amount, &m_manager, false);
        }
    }

private:
    void set_saturated(HVDInput& food, double percent, double fat) {
        if (m_saturatedTarget >= 0) food.set_target_amount(m_saturatedTarget, percent * fat / 100, &m_manager, false);
    }
    // The targets stay as they are while the table is read.
    int target_of(int valueId) {
        const auto found = m_targets.find(valueId);
        if (found != m_targets.end()) return found->second;
        return m_targets.emplace(valueId, m_manager.target_id_for_value(valueId)).first->second;
    }

    HVCalMgr& m_manager;
    const int m_saturatedTarget;
    std::unordered_map<int, int> m_targets;
};

}  // namespace

void HVNuttab::Loader::run() {
    HVErrorSilence silence;
    HVThread::run();
}

HVNuttab::HVNuttab()
    : HVVezaz(HVVezaz_AppType), m_loaded(false), m_failureStatus(HVErrC_ok) {
    if (QCoreApplication::instance() != nullptr)
        m_tableFolder = QCoreApplication::applicationDirPath().toStdString();
}

// The loader works on this database: it must end before the database goes.
HVNuttab::~HVNuttab() {
    m_loader.request_stop();
    m_loader.wait_finished();
}

std::ostream& HVNuttab::dump(std::ostream& out, int indent) const {
    HVDump d("Nuttab", &out, indent);
    {
        HVMutexLocker lock(&m_mutex);
        d.add("m_loaded", m_loaded ? "1" : "0");
    }
    d.write_line("Base Class");
    return HVVezaz::dump(*d.stream(), d.indent() + 1);
}

HVNuttab* HVNuttab::instance() {
    if (s_instance == nullptr) s_instance = new HVNuttab();
    return s_instance;
}

void HVNuttab::release_instance() {
    delete s_instance;
    s_instance = nullptr;
}

std::string HVNuttab::table_path(const std::string& fileName) const {
    return m_tableFolder + "/" + fileName;
}

int HVNuttab::start_load(HVVezaz& user, const std::string& externalFile) {
    if (m_loader.is_running()) return HVErrC_ok;
    if (is_loaded() && is_error(unload())) return trace_error(HV_LOCATION);
    if (!is_loaded() && is_error(load(std::string(), false, false, std::string(), false, false, false, false)))
        return trace_error(HV_LOCATION);
    std::vector<int> former;
    for (int i = 0; i < m_calMgr->target_count(); ++i)
        if (const HVDCalTarget* target = m_calMgr->target_at(i)) former.push_back(target->id());
    for (int id : former)
        if (is_error(delete_object(id, std::string()))) return trace_error(HV_LOCATION);
    HVCalMgr* userMgr = user.cal_mgr();
    for (int i = 0; i < userMgr->target_count(); ++i) {
        const HVDCalTarget* source = userMgr->target_at(i);
        HVDCalTarget* copy = nullptr;
        if (source == nullptr) continue;
        if (is_error(m_calMgr->new_target(copy))) return trace_error(HV_LOCATION);
        copy->copy_values(*source);
    }
    m_calData->m_external = externalFile;
    m_format.reset(new HVNumberFormat(*HVLocale::instance()));
    {
        // The table is rewritten from here on: readers wait for this run.
        HVMutexLocker lock(&m_mutex);
        m_loaded = false;
        m_failureStatus = HVErrC_ok;
        m_failureMessage.clear();
    }
    if (is_error(m_loader.start(static_cast<HVDatabase*>(this), &HVNuttab::run_load, 0)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVNuttab::load_status() {
    if (m_loader.is_running()) return HVErrC_okNotFinished;
    int status = HVErrC_ok;
    std::string message;
    {
        HVMutexLocker lock(&m_mutex);
        if (m_loaded) return HVErrC_ok;
        if (!is_error(m_failureStatus)) return HVErrC_okNotFinished;
        status = m_failureStatus;
        message = m_failureMessage;
        m_loaded = true;
    }
    // The loader kept its failure to itself; it is told here, on this thread.
    const int code = status % kSeverityFactor;
    switch (status_severity(status)) {
        case 1: report_user_error(code, HV_LOCATION, "%s", message.c_str()); break;
        case 2: report_warning(code, HV_LOCATION, "%s", message.c_str()); break;
        default: report_error(code, HV_LOCATION, "%s", message.c_str()); break;
    }
    return trace_error(HV_LOCATION);
}

int HVNuttab::run_load(void* database) {
    HVNuttab* table = dynamic_cast<HVNuttab*>(static_cast<HVDatabase*>(database));
    // Reports made on this thread stay off the shared error stack.
    HVErrorSilence silence;
    if (table == nullptr) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to NUTTAB.");
    int status = HVErrC_ok;
    std::string message;
    try {
        status = table->load_table();
        message = silence.latest_message();
    } catch (const HVErrDetails& caught) {
        status = caught.status();
        message = caught.message(0);
    }
    if (is_error(status)) table->keep_failure(status, message);
    return status;
}

void HVNuttab::keep_failure(int status, const std::string& message) {
    HVMutexLocker lock(&m_mutex);
    m_failureStatus = status;
    m_failureMessage = message;
}

int HVNuttab::load_table() {
    if (!m_calData->m_external.empty()) {
        if (is_error(m_calMgr->importer()->import_csv(m_calData->m_external, true, *m_format)))
            return trace_error(HV_LOCATION);
    } else if (is_error(read_foods()) || is_error(read_values())) {
        return trace_error(HV_LOCATION);
    }
    if (m_loader.stop_requested()) return HVErrC_ok;
    if (is_error(update(0))) return trace_error(HV_LOCATION);
    HVMutexLocker lock(&m_mutex);
    m_loaded = true;
    return HVErrC_ok;
}

int HVNuttab::read_foods() {
    std::vector<HVDInput*> added;
    const int status = each_table_line(table_path(kFoodFile), kFoodFields, m_loader,
                                       [&](const std::vector<std::string>& fields) {
        HVDInput* food = nullptr;
        if (is_error(m_calMgr->add_input(new HVDInput(true), food))) return trace_error(HV_LOCATION);
        added.push_back(food);
        food->set_name(fields[1]);
        food->set_ext_id(fields[0]);
        food->assign_category(fields[12]);
        food->set_serving_size(100, false);
        food->assign_serving_units("g");
        // A density of 0 would make every later volume conversion infinite.
        const double weight = plain_number(fields[8]);
        if (std::isfinite(weight) && weight > 0) food->set_specific_weight(weight);
        return HVErrC_ok;
    });
    // Each food is aligned with the targets once, as a new food is: amount 0
    // for each target that counts it.
    if (is_error(m_calMgr->update_input_targets())) return trace_error(HV_LOCATION);
    for (HVDInput* food : added) food->zero_applicable_amounts(m_calMgr);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVNuttab::read_values() {
    // The first input of each external id, in container order.
    std::vector<HVDInput*> foods;
    ExtIdTable byExtId(static_cast<std::size_t>(m_calData->m_inputs.size()));
    each_live(m_calData->m_inputs, [&](HVDInput* input) {
        if (byExtId.add(input->ext_id())) foods.push_back(input);
    });
    std::vector<ValueLine> lines;
    std::string previousId;
    std::uint32_t previous = kNoFood;
    bool looked = false;
    UnitNames units;
    const int status = each_table_line(table_path(kValuesFile), kValueFields, m_loader,
                                       [&](const std::vector<std::string>& fields) {
        if (!looked || previousId != fields[0]) {
            previous = byExtId.find(fields[0]);
            previousId = fields[0];
            looked = true;
        }
        const int valueId = value_for_code(fields[1]);
        if (previous == kNoFood || valueId < 0) return HVErrC_ok;
        lines.push_back({previous, valueId,
                         HVUnits::to_base_unit(plain_number(fields[4]), units.unit_of(fields[3]))});
        return HVErrC_ok;
    });
    if (is_error(status)) return trace_error(HV_LOCATION);
    // A file's lines come in any order of foods: each food takes its own
    // lines at once, in their order, instead of its record being fetched
    // from memory again for each line.
    const std::vector<std::uint32_t> starts = group_by_food(lines, foods.size());
    FoodValues values(*m_calMgr);
    for (std::size_t f = 0; f < foods.size() && !m_loader.stop_requested(); ++f)
        values.apply(*foods[f], lines.data() + starts[f], lines.data() + starts[f + 1]);
    return HVErrC_ok;
}

// Fields are short: a plain walk beats a search call per quote, and the
// list's texts are written over, keeping their room from the line before.
void HVNuttab::split_quoted_fields(const std::string& line, std::vector<std::string>& fields) {
    std::size_t count = 0;
    const char* at = line.data();
    const char* const end = at + line.size();
    for (;;) {
        while (at != end && *at != '"') ++at;
        if (at == end) break;
        const char* const first = ++at;
        while (at != end && *at != '"') ++at;
        if (at == end) break;
        if (count < fields.size())
            fields[count].assign(first, at);
        else
            fields.emplace_back(first, at);
        ++count;
        ++at;
    }
    fields.resize(count);
}
