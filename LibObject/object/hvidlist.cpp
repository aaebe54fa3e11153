// An ordered list of ids: selections, list views and notification targets, kept linear when long.
#include "LibObject/object/hvidlist.h"

#include "LibCore/debug/hvdump.h"

#include <algorithm>
#include <utility>

namespace {
const HVId& unset_id() {
    static const HVId unset;
    return unset;
}

bool selects(const HVId& given, const HVId& entry) {
    return entry.m_id == given.m_id && (given.m_seq < 0 || given.m_seq == entry.m_seq) &&
           (given.m_group < 0 || given.m_group == entry.m_group);
}
}  // namespace

HVIdList::HVIdList() = default;

HVIdList::HVIdList(const HVIdList& other) = default;

HVIdList::~HVIdList() = default;

HVIdList& HVIdList::operator=(const HVIdList& other) {
    if (this != &other) m_ids = other.m_ids;
    return *this;
}

const HVId& HVIdList::at(int index) const {
    if (index < 0 || index >= size()) return unset_id();
    return m_ids[static_cast<std::size_t>(index)];
}

std::vector<int> HVIdList::ids() const {
    std::vector<int> numbers;
    numbers.reserve(m_ids.size());
    for (const HVId& id : m_ids) numbers.push_back(id.m_id);
    return numbers;
}

int HVIdList::index_of(const HVId& id) const {
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id) return static_cast<int>(i);
    return -1;
}

bool HVIdList::contains(const HVId& id) const {
    for (const HVId& entry : m_ids)
        if (entry.matches(id)) return true;
    return false;
}

void HVIdList::add_unique(const HVId& id) {
    if (!contains(id)) m_ids.push_back(id);
}

void HVIdList::append(const HVId& id) {
    m_ids.push_back(id);
}

void HVIdList::add_unique_front(const HVId& id) {
    if (!contains(id)) m_ids.insert(m_ids.begin(), id);
}

void HVIdList::add_unique_all(const HVIdList& other) {
    const std::vector<HVId> source = other.m_ids;  // the other list may be this one
    for (const HVId& id : source) add_unique(id);
}

HVId HVIdList::take_first() {
    if (m_ids.empty()) return HVId();
    const HVId first = m_ids.front();
    m_ids.erase(m_ids.begin());
    return first;
}

void HVIdList::remove(const HVId& id) {
    for (std::size_t i = m_ids.size(); i-- > 0;)
        if (selects(id, m_ids[i])) m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(i));
}

// Each number once, in order: the same as add_unique of each, without a walk of
// the list per number, so that long lists stay linear.
// Found in one sort by number and place, where a set would take a node for
// every number of a long list.
std::vector<bool> HVIdList::first_of_each(const std::vector<int>& numbers) {
    std::vector<std::pair<int, size_t>> order;
    order.reserve(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) order.emplace_back(numbers[i], i);
    std::sort(order.begin(), order.end());
    std::vector<bool> first(numbers.size(), false);
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || order[i].first != order[i - 1].first) first[order[i].second] = true;
    return first;
}

void HVIdList::set_ids(const std::vector<int>& numbers) {
    const std::vector<bool> first = first_of_each(numbers);
    m_ids.clear();
    m_ids.reserve(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (first[i]) m_ids.push_back(HVId(numbers[i], -1, -1));
}

std::ostream& HVIdList::dump(std::ostream& out, int indent) const {
    HVDump d("HVIdList", &out, indent);
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        d.add("m_id", dump_text(m_ids[i]), static_cast<int>(i));
    return out;
}
