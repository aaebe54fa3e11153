// The records an evaluation pass is still to visit, in table order, each once.
#include "LibDatabase/db/hvdbpendingset.h"

#include <algorithm>

void HVDBPendingSet::insert(const Entry& entry) {
    if (!m_run.empty() && !(m_run.back().entry < entry)) {
        Slot* slot = find_in_run(entry);
        if (slot == nullptr) {
            m_others.insert(entry);
        } else if (!slot->listed) {
            slot->listed = true;
            ++m_listed;
        }
        return;
    }
    // Above the run: it goes on at the run's end when it is above every entry.
    if (!m_others.empty() && !(*m_others.rbegin() < entry)) {
        m_others.insert(entry);
        return;
    }
    m_run.push_back(Slot{entry, true});
    ++m_listed;
}

void HVDBPendingSet::erase(const Entry& entry) {
    Slot* slot = find_in_run(entry);
    if (slot == nullptr) {
        m_others.erase(entry);
        return;
    }
    if (!slot->listed) return;
    slot->listed = false;
    --m_listed;
    // Half the run left: the rest moves up, so a search never walks far past
    // entries that are gone.
    if (2 * m_listed <= m_run.size()) drop_left();
}

void HVDBPendingSet::make_room(std::size_t more) { m_run.reserve(m_run.size() + more); }

void HVDBPendingSet::clear() {
    Run().swap(m_run);
    m_listed = 0;
    m_near = 0;
    m_others.clear();
}

bool HVDBPendingSet::first(Entry& entry) const { return lowest_from(m_run.begin(), m_others.begin(), entry); }

bool HVDBPendingSet::first_above(const Entry& after, Entry& entry) const {
    const auto slot = std::upper_bound(m_run.begin(), m_run.end(), after,
                                       [](const Entry& e, const Slot& s) { return e < s.entry; });
    return lowest_from(slot, m_others.upper_bound(after), entry);
}

HVDBPendingSet::Slot* HVDBPendingSet::find_in_run(const Entry& entry) {
    // Entries are asked for in the run's order mostly (a load's fits): the one
    // after the last found, or that one, first; neither needs the run's bounds.
    const std::size_t next = m_near + 1;
    if (next < m_run.size() && m_run[next].entry == entry) return &m_run[m_near = next];
    if (m_near < m_run.size() && m_run[m_near].entry == entry) return &m_run[m_near];
    if (m_run.empty() || entry < m_run.front().entry || m_run.back().entry < entry) return nullptr;
    const auto slot = std::lower_bound(m_run.begin(), m_run.end(), entry,
                                       [](const Slot& s, const Entry& e) { return s.entry < e; });
    if (slot == m_run.end() || slot->entry != entry) return nullptr;
    m_near = static_cast<std::size_t>(slot - m_run.begin());
    return &*slot;
}

bool HVDBPendingSet::lowest_from(Run::const_iterator slot, std::set<Entry>::const_iterator other,
                                 Entry& entry) const {
    while (slot != m_run.end() && !slot->listed) ++slot;
    const bool inRun = slot != m_run.end();
    const bool inOthers = other != m_others.end();
    if (!inRun && !inOthers) return false;
    entry = inRun && (!inOthers || slot->entry < *other) ? slot->entry : *other;
    return true;
}

void HVDBPendingSet::drop_left() {
    // A run that every entry left gives its room back: a load's run holds a
    // slot per record read.
    if (m_listed == 0) {
        Run().swap(m_run);
    } else {
        m_run.erase(std::remove_if(m_run.begin(), m_run.end(), [](const Slot& slot) { return !slot.listed; }),
                    m_run.end());
    }
    m_near = 0;
}
