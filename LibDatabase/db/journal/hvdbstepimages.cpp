// The before and after texts of the records each step of this run changed.
#include "LibDatabase/db/journal/hvdbstepimages.h"

#include <utility>

void HVDBStepImages::open() {
    m_open = true;
    m_stampsKnown = false;
}

// Stored only while steps are noted. emplace leaves an existing entry alone, so a second edit of
// the same record before the next step keeps the first text.
void HVDBStepImages::keep_before(int id, const Before& before) {
    if (m_open) m_before.emplace(id, before);
}

const HVDBStepImages::Before* HVDBStepImages::before(int id) const {
    const auto found = m_before.find(id);
    return found == m_before.end() ? nullptr : &found->second;
}

void HVDBStepImages::step_written(int step, std::vector<Record> records) {
    // This ends the life of pointers that before() gave out, so the records must be built before
    // this call.
    m_before.clear();
    if (m_open) m_steps[step] = std::move(records);
}

const std::vector<HVDBStepImages::Record>* HVDBStepImages::step(int step) const {
    const auto found = m_steps.find(step);
    return found == m_steps.end() ? nullptr : &found->second;
}

void HVDBStepImages::saved(const Stamps& before, const Stamps& after, bool baseIsSavedText) {
    if (!m_open) return;
    // Two saves stamping A to B and then B to C keep A; if the second makes the base from the
    // saved text, C is kept instead.
    if (baseIsSavedText) m_readStamps = after;
    else if (!m_stampsKnown) m_readStamps = before;
    m_stampsKnown = true;
}

void HVDBStepImages::clear() {
    m_open = false;
    m_stampsKnown = false;
    m_before.clear();
    m_steps.clear();
}
