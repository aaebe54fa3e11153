// The sizing rules of a list or table widget turned into column widths and the widget's limits.
#include "LibGui/base/hvcolumnspec.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <algorithm>

// Turns column rules and widget limits into the widths, limits and scroll hints a widget applies.
// For widths, the configured rules are matched to the number of measured columns, the resulting
// widths are summed, a target is chosen, and one fill column takes up the difference. Heights are
// worked out separately from the content height. Rules are set beforehand; without height
// resizing, compute_height also stores limits in the spec, so one call can affect the next.
HVColumnSpec::HVColumnSpec(int mode, int fillColumn) : m_mode(mode), m_fillColumn(fillColumn) {
    reset();
}

HVColumnSpec::~HVColumnSpec() = default;

void HVColumnSpec::reset() {
    m_column.clear();
    set_sizing(false, false, false, 0, 10000, false, false, 0, 10000);
}

void HVColumnSpec::add_column(bool resize, bool fill, int minWidth, int maxWidth) {
    m_column.emplace_back(resize, fill, minWidth, maxWidth);
}

// The pointer aims into the vector: a later add_column or reset can invalidate it, so fetch it
// again after either.
HVColumnDetails* HVColumnSpec::get_column(int index) {
    if (index < 0 || index >= static_cast<int>(m_column.size())) return nullptr;
    return &m_column[static_cast<size_t>(index)];
}

void HVColumnSpec::set_sizing(bool showAllColumns, bool resizeWidth, bool forceWidth, int minWidth, int maxWidth,
                              bool resizeHeight, bool forceHeight, int minHeight, int maxHeight) {
    m_showAllColumns = showAllColumns;
    m_resizeWidth = resizeWidth;
    m_forceWidth = forceWidth;
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    m_resizeHeight = resizeHeight;
    m_forceHeight = forceHeight;
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
}

// Works on a copy, so the configured columns stay as they are. With 2 configured and n = 5, the
// last 3 get the spare rule; with n = 1, the second configured rule is left out.
std::vector<HVColumnDetails> HVColumnSpec::working_columns(size_t n) const {
    std::vector<HVColumnDetails> columns(m_column.begin(), m_column.begin() + std::min(n, m_column.size()));
    HVColumnDetails spare;
    spare.m_resize = m_mode == 1;
    columns.resize(n, spare);
    return columns;
}

int HVColumnSpec::target_width(int total, int available) const {
    if (!m_resizeWidth) return available;
    // A maximum of 0 or less sets no upper bound here. With limits 200 and 600, a total of 900
    // gives 600 and a total of 150 gives 200.
    if (total > m_maxWidth && m_maxWidth > 0) return m_maxWidth;
    return std::max(total, m_minWidth);
}

bool HVColumnSpec::compute_widths(int available, int extra, bool grow, const std::vector<int>& actual,
                                  const std::vector<int>& contents, std::vector<int>& widths, int& minWidth,
                                  int& maxWidth, bool& overflow) {
    // Both early returns leave the output parameters untouched.
    if (actual.empty()) {
        report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: actual.size( ) > 0");
        return true;
    }
    if (actual.size() != contents.size()) {
        report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: actual.size( ) == contents.size( )");
        return true;
    }
    const size_t n = actual.size();
    const std::vector<HVColumnDetails> columns = working_columns(n);
    // The first column marked to fill is used; with none marked, the last one.
    size_t fill = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (columns[i].m_fill) {
            fill = i;
            break;
        }
    int total = extra + 2;
    widths.clear();
    for (size_t i = 0; i < n; ++i) {
        widths.push_back(columns[i].width_for(actual[i], contents[i]));
        total += widths.back();
    }
    // The difference may be negative when all columns must show: total 520, target 500 and a fill
    // width of 120 give 100. The fill column's own limits still apply, so the sum can miss the
    // target.
    const int target = target_width(total, available);
    if (m_showAllColumns || (total < target && grow))
        widths[fill] = columns[fill].clamp(widths[fill] + target - total);
    // Equal limits pin the widget to the target. Unforced, it may become as narrow as m_minWidth,
    // so overflow is then reported even if the columns fit now.
    if (m_resizeWidth) {
        minWidth = m_forceWidth ? target : m_minWidth;
        maxWidth = target;
    } else {
        minWidth = m_minWidth;
        maxWidth = m_maxWidth;
    }
    overflow = total > target || (m_resizeWidth && !m_forceWidth);
    return m_resizeWidth;
}

// Must agree with width_for, which reads the contents width only for a visible, resizing column.
bool HVColumnSpec::follows_contents(size_t column, size_t n) const {
    if (column >= n) return false;
    const HVColumnDetails rule = working_columns(n)[column];
    return rule.m_resize && !rule.m_hidden;
}

bool HVColumnSpec::compute_height(int available, int content, int extra, int& minHeight, int& maxHeight,
                                  bool& overflow) {
    if (!m_resizeHeight) {
        // The widget's own limits, once it has them, are the spec's from then on.
        if (minHeight > 0)
            m_minHeight = minHeight;
        else
            minHeight = m_minHeight;
        if (maxHeight > 0)
            m_maxHeight = maxHeight;
        else
            maxHeight = m_maxHeight;
        overflow = content + extra > available;
        return false;
    }
    int need = content + extra;
    overflow = false;
    if (need > m_maxHeight) {
        overflow = true;
        need = m_maxHeight;
    }
    // Applied after the maximum, so here the minimum wins if the two cross, unlike in
    // HVColumnDetails::clamp.
    if (need < m_minHeight) need = m_minHeight;
    maxHeight = need;
    if (m_forceHeight) {
        minHeight = need;
    } else {
        // Unforced, the widget may be lower than its need. With need 300 and minimum 100, the
        // limits become 100 and 300 with overflow set; forced, both are 300.
        if (need > m_minHeight) overflow = true;
        minHeight = m_minHeight;
    }
    return true;
}

// With height resizing, maximum 400 and extra 20 this gives 380: contents of 381 and 5000 both
// exceed the maximum and get the same answer. The result is negative when extra is larger than the
// limit.
int HVColumnSpec::height_that_matters(int available, int extra) const {
    return (m_resizeHeight ? m_maxHeight : available) - extra;
}

std::ostream& HVColumnSpec::dump(std::ostream& out, int indent) const {
    HVDump dump("HVColumnSpec", &out, indent);
    for (size_t i = 0; i < m_column.size(); ++i) {
        dump.write_line("m_column", static_cast<int>(i));
        m_column[i].dump(*dump.stream(), dump.indent() + 1);
    }
    dump.add("m_mode", dump_text(m_mode));
    dump.add("m_fillColumn", dump_text(m_fillColumn));
    dump.add("m_showAllColumns", dump_text(m_showAllColumns));
    dump.add("m_resizeWidth", dump_text(m_resizeWidth));
    dump.add("m_forceWidth", dump_text(m_forceWidth));
    dump.add("m_minWidth", dump_text(m_minWidth));
    dump.add("m_maxWidth", dump_text(m_maxWidth));
    dump.add("m_resizeHeight", dump_text(m_resizeHeight));
    dump.add("m_forceHeight", dump_text(m_forceHeight));
    dump.add("m_minHeight", dump_text(m_minHeight));
    dump.add("m_maxHeight", dump_text(m_maxHeight));
    return out;
}
