// Fuzz target: a food CSV file imported into a vezaz in memory that holds the
// default targets, foods and exercises, as foods and then as exercises.
// No input may crash, hang or trip a sanitizer.
//
// Making the default data takes far longer than an import, so one vezaz is made
// once and every input starts from the same state: the inputs an import added
// are deleted after it, and the vezaz is checked to be as it was (its live
// inputs written out as object text). When it is not, or the deleted records
// have grown the table, a fresh vezaz is made for the next input.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "fuzz/fuzzsupport.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using fuzzsupport::status_of;

// Deleted records stay in the table; past this many a fresh vezaz is made.
const int kMostDeleted = 2000;

const std::string& input_path() {
    static const std::string path = "/tmp/fuzz_vezazfoodcsv_" + std::to_string(getpid()) + ".csv";
    return path;
}

class DefaultVezaz {
public:
    HVVezaz* vezaz() {
        if (!m_vezaz && !make()) return nullptr;
        return m_vezaz.get();
    }

    // Deletes the inputs added since it was made; a fresh vezaz is made on the
    // next use when that does not bring the state back.
    void undo_imports() {
        if (!m_vezaz) return;
        std::vector<int> added;
        each_live(inputs(), [&](HVDInput* input) {
            if (m_baseIds.count(input->id()) == 0) added.push_back(input->id());
        });
        bool restored = true;
        for (int id : added) {
            HVDBObject* taken = nullptr;
            restored = !is_error(status_of([&] { return m_vezaz->delete_object_step(id, &taken, false); })) && restored;
            delete taken;
            ++m_deleted;
        }
        if (!added.empty()) restored = restored && m_deleted <= kMostDeleted && live_text() == m_baseText;
        if (!restored) m_vezaz.reset();
    }

private:
    bool make() {
        m_vezaz.reset(new HVVezaz(HVVezaz_AppType));
        // The import aligns every input with the targets on success; the
        // default data starts aligned, so a run changes none of it.
        if (is_error(status_of([&] { return m_vezaz->create(std::string(), false); })) ||
            is_error(status_of([&] { return m_vezaz->cal_mgr()->update_input_targets(); }))) {
            m_vezaz.reset();
            return false;
        }
        m_baseIds.clear();
        each_live(inputs(), [&](HVDInput* input) { m_baseIds.insert(input->id()); });
        m_baseText = live_text();
        m_deleted = 0;
        return true;
    }

    const HVDBContainer<HVDInput>& inputs() const { return m_vezaz->cal_mgr()->cal_data()->m_inputs; }

    std::string live_text() const {
        std::string text;
        each_live(inputs(), [&](HVDInput* input) { text += fuzzsupport::written(*input); });
        return text;
    }

    std::unique_ptr<HVVezaz> m_vezaz;
    std::unordered_set<int> m_baseIds;
    std::string m_baseText;
    int m_deleted = 0;
};

}  // namespace

// The vezaz kept between inputs holds the records deleted after each run, so a
// run leaves more blocks than it found; the per-input leak check would then scan
// the whole heap after nearly every input. Leaks are still found, by the leak
// check when the process ends.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static char noLeakRuns[] = "-detect_leaks=0";
    args.push_back(noLeakRuns);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static DefaultVezaz made;
    std::ofstream(input_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HVVezaz* vezaz = made.vezaz();
    if (vezaz == nullptr) return 0;
    for (bool food : {true, false}) status_of([&] { return vezaz->cal_mgr()->import_csv(input_path(), food); });
    made.undo_imports();
    return 0;
}
