#ifndef KEPTVEZAZ_H
#define KEPTVEZAZ_H

// A vezaz with its default data kept between the inputs of a fuzz target.
//
// Making the default data takes far longer than reading an input, so one vezaz
// is made once and every input starts from the same state: the inputs a run
// added are deleted after it, and the vezaz is checked to be as it was: its live
// inputs have the change counters they had, or else (a counter moved) they
// write out as the same object text. When it is not, or the deleted records
// have grown the table, a fresh vezaz is made for the next input.
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "fuzz/fuzzsupport.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fuzzsupport {

template <class Vezaz>
class KeptVezaz {
public:
    // make answers a vezaz ready for the inputs, or null. A run that may change
    // the inputs held, not only add some, is checked after every input.
    KeptVezaz(std::function<std::unique_ptr<Vezaz>()> make, bool checkEveryRun)
        : m_make(std::move(make)), m_checkEveryRun(checkEveryRun) {}

    Vezaz* vezaz() {
        if (!m_vezaz && !make()) return nullptr;
        return m_vezaz.get();
    }

    // Deletes the inputs added since it was made; a fresh vezaz is made on the
    // next use when that does not bring the state back.
    void undo_inputs() {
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
        if (m_checkEveryRun || !added.empty())
            restored = restored && m_deleted <= kMostDeleted &&
                       (stamps() == m_baseStamps || live_text() == m_baseText);
        if (!restored) m_vezaz.reset();
    }

private:
    // Deleted records stay in the table; past this many a fresh vezaz is made.
    static const int kMostDeleted = 2000;

    bool make() {
        m_vezaz = m_make();
        if (!m_vezaz) return false;
        m_baseIds.clear();
        each_live(inputs(), [&](HVDInput* input) { m_baseIds.insert(input->id()); });
        m_baseText = live_text();
        m_baseStamps = stamps();
        m_deleted = 0;
        return true;
    }

    const HVDBContainer<HVDInput>& inputs() const { return m_vezaz->cal_mgr()->cal_data()->m_inputs; }

    // Each live input's id and change counter, which every noted change moves.
    std::vector<std::pair<int, int>> stamps() const {
        std::vector<std::pair<int, int>> made;
        each_live(inputs(), [&](HVDInput* input) { made.emplace_back(input->id(), input->last_update()); });
        return made;
    }

    std::string live_text() const {
        std::string text;
        each_live(inputs(), [&](HVDInput* input) { text += written(*input); });
        return text;
    }

    std::function<std::unique_ptr<Vezaz>()> m_make;
    bool m_checkEveryRun;
    std::unique_ptr<Vezaz> m_vezaz;
    std::unordered_set<int> m_baseIds;
    std::string m_baseText;
    std::vector<std::pair<int, int>> m_baseStamps;
    int m_deleted = 0;
};

// The vezaz kept between inputs holds the records deleted after each run, so a
// run leaves more blocks than it found; the per-input leak check would then scan
// the whole heap after nearly every input. Leaks are still found, by the leak
// check when the process ends. For LLVMFuzzerInitialize.
inline void without_leak_runs(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static char noLeakRuns[] = "-detect_leaks=0";
    args.push_back(noLeakRuns);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

}  // namespace fuzzsupport

#endif
