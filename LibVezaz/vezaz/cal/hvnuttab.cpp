/*
 * Fills a food database of its own on a background thread, from two tables of quoted fields or
 * from an external CSV file. start_load prepares the database on the caller's thread, copying in
 * the user's targets so that amounts can be filed under them, and starts the loader. The loader
 * runs run_load and load_table, while the caller polls load_status for the outcome. Both sides
 * share m_loaded and the kept failure under m_mutex. Foods are read before values, because a value
 * line finds its food by external id.
 */
#include "LibVezaz/vezaz/cal/hvnuttab.h"

#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

namespace {

const char* const kFoodFile = "NUTTABFood.txt";
const char* const kValuesFile = "NUTTABVals.txt";
// The visits index the fields by position, up to 12 for a food and 4 for a value, and rely on
// each_table_line passing only lines of exactly these counts.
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
double plain_number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Reads a table file line by line after its header, each line tidied and split
// into its quoted fields; the visit sees the lines of the file's field count.
// A stop request ends the read between lines.
template <class Visit>
int each_table_line(const std::string& path, std::size_t fieldCount, const HVThread& loader, Visit visit) {
    // Binary mode can leave a carriage return at the end of a line; it lies outside the quotes, so
    // the split ignores it.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open %s", path.c_str());
    std::string line;
    std::vector<std::string> fields;
    std::getline(in, line);
    // A stop ends the loop like the end of the file does, with HVErrC_ok, so the caller has to ask
    // stop_requested itself to tell the two apart.
    while (std::getline(in, line) && !loader.stop_requested()) {
        tidy_whitespace(line, true, true, false, false);
        HVNuttab::split_quoted_fields(line, fields);
        // A line with another number of fields is passed over without an error; only a failing
        // visit ends the read early.
        if (fields.size() != fieldCount) continue;
        if (is_error(visit(fields))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

}  // namespace

void HVNuttab::Loader::run() {
    HVErrorSilence silence;
    HVThread::run();
}

HVNuttab::HVNuttab()
    : HVVezaz(HVVezaz_AppType), m_loaded(false), m_failureStatus(HVErrC_ok) {
    // Qt can name the application's folder only once an application object exists.
    if (QCoreApplication::instance() != nullptr)
        m_tableFolder = QCoreApplication::applicationDirPath().toStdString();
}

// The loader works on this database: it must end before the database goes.
HVNuttab::~HVNuttab() {
    // The request comes before the wait; otherwise the destructor would sit through the whole rest
    // of the load.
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

// Prepares the database and starts the loader. While a load is running the call answers ok and
// ignores its arguments, so the running load keeps its own external file. Everything the loader
// reads, such as the targets, m_external and m_format, must be in place before the start at the
// end.
int HVNuttab::start_load(HVVezaz& user, const std::string& externalFile) {
    if (m_loader.is_running()) return HVErrC_ok;
    if (is_loaded() && is_error(unload())) return trace_error(HV_LOCATION);
    if (!is_loaded() && is_error(load(std::string(), false, false, std::string(), false, false, false, false)))
        return trace_error(HV_LOCATION);
    // The ids are gathered first, because deleting during the walk could shift the positions it
    // goes by.
    std::vector<int> former;
    for (int i = 0; i < m_calMgr->target_count(); ++i)
        if (const HVDCalTarget* target = m_calMgr->target_at(i)) former.push_back(target->id());
    for (int id : former)
        if (is_error(delete_object(id, std::string()))) return trace_error(HV_LOCATION);
    HVCalMgr* userMgr = user.cal_mgr();
    // Only values the user has a target for can be filled: read_values drops an amount when
    // target_id_for_value finds none.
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

// Meant to be polled: not finished while the loader runs, ok once the table is loaded, otherwise
// the failure. A failure is told once, since m_loaded is then set and later calls answer ok until
// start_load clears it. A load that was stopped leaves neither mark and stays not finished.
int HVNuttab::load_status() {
    if (m_loader.is_running()) return HVErrC_okNotFinished;
    int status = HVErrC_ok;
    std::string message;
    {
        // Status and message are copied out under the lock, so that it is not held while the
        // failure is reported.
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
    // start_load passed the object as HVDatabase*, so the void pointer has to become that type
    // again before the cast down to HVNuttab.
    HVNuttab* table = dynamic_cast<HVNuttab*>(static_cast<HVDatabase*>(database));
    // Reports made on this thread stay off the shared error stack.
    HVErrorSilence silence;
    if (table == nullptr) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to NUTTAB.");
    int status = HVErrC_ok;
    std::string message;
    // A failure arrives either as a status, with its text taken from the silence, or as a thrown
    // HVErrDetails; both end in keep_failure.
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

// An external file replaces both table files. If the foods fail, the values are not read. m_loaded
// is set last, after update, so a reader that sees it finds the table complete.
int HVNuttab::load_table() {
    if (!m_calData->m_external.empty()) {
        if (is_error(m_calMgr->import_csv(m_calData->m_external, true, *m_format))) return trace_error(HV_LOCATION);
    } else if (is_error(read_foods()) || is_error(read_values())) {
        return trace_error(HV_LOCATION);
    }
    // A stopped read also answers ok; without this test a half-read table would be marked as
    // loaded.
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
        // A weight that is missing, negative or not finite leaves the food with the specific
        // weight it was created with.
        if (std::isfinite(weight) && weight > 0) food->set_specific_weight(weight);
        return HVErrC_ok;
    });
    // Each food is aligned with the targets once, as a new food is: amount 0
    // for each target that counts it.
    if (is_error(m_calMgr->update_input_targets())) return trace_error(HV_LOCATION);
    for (HVDInput* food : added) food->zero_applicable_amounts(m_calMgr);
    // The read's own status is answered only now, so foods added before a failure are aligned as
    // well.
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVNuttab::read_values() {
    std::unordered_map<std::string, HVDInput*> byExtId;
    // emplace keeps the first input when two share an external id.
    each_live(m_calData->m_inputs, [&byExtId](HVDInput* input) { byExtId.emplace(input->ext_id(), input); });
    // Saturated fat comes as a share of the same food's total fat, which may
    // come later in the file.
    std::unordered_map<HVDInput*, double> fatOf;
    std::unordered_map<HVDInput*, double> waitingSaturated;
    const int saturatedTarget = m_calMgr->target_id_for_value(kSaturatedFatValue);
    // A share of 40 with a total fat of 10 gives 40 * 10 / 100 = 4. Without a saturated fat target
    // nothing is stored.
    const auto set_saturated = [&](HVDInput* food, double percent, double fat) {
        if (saturatedTarget >= 0) food->set_target_amount(saturatedTarget, percent * fat / 100, m_calMgr, false);
    };
    HVDInput* previous = nullptr;
    return each_table_line(table_path(kValuesFile), kValueFields, m_loader,
                           [&](const std::vector<std::string>& fields) {
        // Consecutive lines of one food reuse the last lookup. An unknown id leaves null, so the
        // next line looks again.
        if (previous == nullptr || previous->ext_id() != fields[0]) {
            const auto found = byExtId.find(fields[0]);
            previous = found != byExtId.end() ? found->second : nullptr;
        }
        HVDInput* food = previous;
        const int valueId = value_for_code(fields[1]);
        // Answers ok because an error would end the read for the lines that follow.
        if (food == nullptr || valueId < 0) return HVErrC_ok;
        const double amount = HVUnits::to_base_unit(plain_number(fields[4]), HVUnits::unit_from_name(fields[3]));
        if (valueId == kSaturatedFatValue) {
            const auto fat = fatOf.find(food);
            if (fat != fatOf.end()) set_saturated(food, amount, fat->second);
            else waitingSaturated[food] = amount;
            return HVErrC_ok;
        }
        // Settles a share that came before its fat, then falls through, since the fat itself has
        // to be stored too; saturated fat has returned above.
        if (valueId == kFatValue) {
            fatOf[food] = amount;
            const auto waiting = waitingSaturated.find(food);
            if (waiting != waitingSaturated.end()) {
                set_saturated(food, waiting->second, amount);
                waitingSaturated.erase(waiting);
            }
        }
        const int targetId = m_calMgr->target_id_for_value(valueId);
        if (targetId >= 0) food->set_target_amount(targetId, amount, m_calMgr, false);
        return HVErrC_ok;
    });
}

// Takes the text between pairs of quotes and ignores what stands outside them. The line "A1","",x
// gives two fields, A1 and an empty one, so an empty value keeps its position. A quote without a
// partner ends the split and its text is dropped. There is no escape: a doubled quote closes one
// field and opens the next.
void HVNuttab::split_quoted_fields(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::string::size_type open = line.find('"');
    while (open != std::string::npos) {
        const std::string::size_type close = line.find('"', open + 1);
        if (close == std::string::npos) return;
        fields.emplace_back(line, open + 1, close - open - 1);
        open = line.find('"', close + 1);
    }
}
