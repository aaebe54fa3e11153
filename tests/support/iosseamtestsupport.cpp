// The fault-injecting I/O seam: recording calls, and failing or skipping the chosen ones.
#include "tests/support/iosseamtestsupport.h"

// Each intercepted call is numbered from the record list, checked against the fault list in the
// order the faults were set, and recorded with the verdict it gets. The constructor puts this seam
// in front and keeps the one it replaced, which the destructor puts back, so nested seams must end
// in reverse order of their making.
HVTestIosSeam::HVTestIosSeam() : m_previous(HVIosSeam::install(this)) {}

HVTestIosSeam::~HVTestIosSeam() {
    HVIosSeam::install(m_previous);
}

// The verdict is worked out before the call is recorded, hence the two additions of 1: with two
// writes on record, the next write is asked about as number 3 of its kind.
int HVTestIosSeam::intercept(Call call, const char* path) {
    const int verdict = verdict_for(call, total() + 1, count(call) + 1);
    m_calls.push_back(Record{call, path != nullptr ? path : "", verdict});
    return verdict;
}

// Number 0 matches every call of the kind; 2 matches the second alone, or with onward also the
// third and later.
bool HVTestIosSeam::matches(const Fault& fault, int ofKind) {
    return fault.number == 0 || fault.number == ofKind || (fault.onward && ofKind > fault.number);
}

int HVTestIosSeam::verdict_for(Call call, int number, int ofKind) const {
    // A fault set for the call's number comes before any set for its kind.
    for (const Fault& fault : m_faults)
        if (!fault.byKind && fault.number == number) return fault.verdict;
    for (const Fault& fault : m_faults)
        if (fault.byKind && fault.call == call && matches(fault, ofKind)) return fault.verdict;
    return 0;
}

// Open only fills the field here: with byKind false, verdict_for compares the number and ignores
// the kind.
void HVTestIosSeam::fail_call(int number, int error) {
    m_faults.push_back(Fault{Open, false, number, error, false});
}

void HVTestIosSeam::fail_kind(Call call, int error, int occurrence) {
    m_faults.push_back(Fault{call, true, occurrence, error, false});
}

void HVTestIosSeam::fail_kind_from(Call call, int error, int occurrence) {
    m_faults.push_back(Fault{call, true, occurrence, error, true});
}

void HVTestIosSeam::skip_kind(Call call) {
    m_faults.push_back(Fault{call, true, 0, kSkip, false});
}

// Numbering starts at 1 again because it is taken from the emptied list; the seam stays installed.
void HVTestIosSeam::clear() {
    m_calls.clear();
    m_faults.clear();
}

int HVTestIosSeam::total() const {
    return static_cast<int>(m_calls.size());
}

int HVTestIosSeam::count(Call call) const {
    int result = 0;
    for (const Record& record : m_calls)
        if (record.call == call) ++result;
    return result;
}

const std::vector<HVTestIosSeam::Record>& HVTestIosSeam::calls() const {
    return m_calls;
}

std::string HVTestIosSeam::path_of(Call call) const {
    for (const Record& record : m_calls)
        if (record.call == call) return record.path;
    return std::string();
}

std::string HVTestIosSeam::sequence() const {
    std::string text;
    for (const Record& record : m_calls) {
        if (!text.empty()) text += ' ';
        text += call_name(record.call);
    }
    return text;
}
