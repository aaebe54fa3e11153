// The home page's figures: the day's energy as a running total against its band
// with the total label, the table of every target's standing, the home graph.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvtable.h"
#include "LibGui/base/hvtimegraphsource.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QBrush>
#include <QLabel>
#include <QPen>
#include <QPolygonF>

#include <vector>

namespace {

// A maximum already exceeded in a balanced period.
const double kUsedUp = -999;

// The parts are percentages, not 0 to 255. The table rows and the total label share these colours,
// except kUnderOnPastDay, which only the label uses.
const HVColour kOver(100, 60, 60, 100);
const HVColour kNearMaximum(100, 80, 80, 100);
const HVColour kBelowMinimum(80, 80, 100, 100);
const HVColour kUnderOnPastDay(60, 60, 100, 100);
const HVColour kWellDone(80, 100, 80, 100);
const HVColour kNeutral(100, 100, 100, 100);

QColor to_qcolor(const HVColour& colour) {
    // Scales percent to Qt's range, so 60 becomes 153 and 100 becomes 255. The result is opaque
    // whatever the fourth part of the colour says.
    return QColor(static_cast<int>(colour.m_red * 255 / 100), static_cast<int>(colour.m_green * 255 / 100),
                  static_cast<int>(colour.m_blue * 255 / 100), 255);
}

std::string figure(double amount, int units) { return HVUnits::format_unit_value(amount, units, 4, false, false); }

// A limit, blank when there is none.
std::string limit(double amount, int units) { return HVUnits::format_unit_value(amount, units, 4, true, false); }

// Sets the colour and hands back the text, so that each case of total_status is a single return
// and cannot set one without the other.
std::string paint(HVColour& colour, const HVColour& status, const std::string& text) {
    colour = status;
    return text;
}

// A target's standing for the table: its status text and colour, and whether
// the status alone asks for a row.
struct Standing {
    std::string status;
    HVColour colour = kNeutral;
    bool shown = false;
};

// The tests run from worst to best and the first match wins. A negative limit means there is none,
// and amounts stay in base units until figure() writes them. With a maximum of 2000, a total of
// 1500 and a projection of 2200, the status is "< 500" before unit conversion, in the near-maximum
// colour.
Standing standing_of(double total, double minimum, double maximum, double projected, bool showHome, int units) {
    Standing s;
    // kUsedUp is negative and would pass for "no maximum" in the other tests, so it is compared by
    // itself, and first.
    if ((maximum >= 0 && total > maximum) || maximum == kUsedUp) {
        s = {"OVER", kOver, true};
    } else if (maximum >= 0 && projected > maximum) {
        s = {"< " + figure(maximum - total, units), kNearMaximum, true};
    } else if (minimum >= 0 && (minimum > total || minimum > projected)) {
        s = {"> " + figure(minimum - total, units), kBelowMinimum, true};
    } else {
        if (maximum >= 0) s.status = "< " + figure(maximum - total, units);
        // Without a maximum, a total not below the minimum is enough. A target with neither limit,
        // say minimum -1 and total 0, therefore gets kWellDone with a blank status.
        s.colour = maximum >= 0 || !(total < minimum) ? kWellDone : kNeutral;
        // A target within its limits has nothing to report, so its row depends on the target's own
        // setting, unlike the three cases above.
        s.shown = showHome;
    }
    return s;
}

// A target left off the table unless flagged for it: one counting daily
// exercise but not the day so far, one counting nothing, or one that is not a
// food target applying to food, or an exercise target not applying to exercise.
bool kept_off_table(const HVDCalTarget* target) {
    if (target->list_counts_daily() && !target->list_counts_day_so_far()) return true;
    if (target->applies_to(false, false, std::string())) return true;
    // Every target that is not food ends here, so the last test decides only for one that is both
    // food and exercise.
    if (!target->is_food() || !target->applies_to(true, false, std::string())) return true;
    return target->is_exercise() && !target->applies_to(false, true, std::string());
}

}  // namespace

int HVDCalHomePageQt::draw_day_graph() {
    if (!has_data()) return HVErrC_ok;
    HVCalMgr* mgr = manager();
    m_dayGraph->attach_view(m_dayView);
    const HVDCalTarget* energy = mgr->find_target(mgr->target_id_for_value(HVCalValue_Energy));
    if (!energy) {
        // Clears what an earlier draw left, since the Energy target may have gone in the meantime;
        // this is not treated as an error.
        m_dayGraph->reset();
        m_totalLabel->hide();
        return HVErrC_ok;
    }
    const HVDate& day = mgr->day_page().date();
    const HVDate start = day.start_of_day();
    const HVDate end = day.end_of_day();
    const int units = energy->units();
    const std::pair<double, double> range = mgr->day_range(day, energy, true);
    // The graph works in the target's units, while range stays in base units for the total label,
    // which converts its own figures.
    const double lo = HVUnits::from_base_unit(range.first, units);
    const double hi = HVUnits::from_base_unit(range.second, units);

    HVTimeGraphSource source;
    // Zero points at both ends of the day make the graph span all of it, even without records.
    source.add_point(start, 0, std::string(), std::string(), std::string());
    const HVPtrArray<HVDRecord> records = mgr->records_in(HVDateSlot::from_range(start, end, true), -1);
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        // Records of the daily meal get no point of their own.
        if (record->meal_id() == mgr->daily_meal_id()) continue;
        const double value = mgr->record_amount(record, energy->id(), true, true);
        const std::string label = HVUnits::format_unit_value(value, units, 1, false, false) + ": " +
                                  mgr->record_text(record, false) + (record->is_planned() ? " []" : "");
        const HVDate& time = record->time().m_start;
        // Each point carries the record's own amount, not a sum so far. The amount is converted
        // for the axis, whereas the label was formatted from the base value.
        source.add_point(time, HVUnits::from_base_unit(value, units), label, std::string(), time.format("%H:%M"));
    }
    source.add_point(end, 0, std::string(), std::string(), std::string());
    // Half the distance between the limits: 1800 and 2200 give 200.
    const double h = (hi - lo) * 0.5;
    // The band's corners are added before the points are built, so that the extents taken from the
    // source have room for the whole band.
    for (double y : {h, -h, lo, hi}) source.include_point(0, y);
    if (is_error(source.build_points(true, true))) return trace_error(HV_LOCATION);

    // The old picture is cleared only once the points are built; a failure before this leaves it
    // standing.
    m_dayGraph->reset();
    if (is_error(m_dayGraph->set_extents(source))) return trace_error(HV_LOCATION);
    // Needs the extents just set, because it maps its corners through them, and goes in before the
    // axes and points.
    draw_band(h, lo, hi);
    if (is_error(m_dayGraph->draw_axes(source, true, true, true)) || is_error(m_dayGraph->draw_points(source)))
        return trace_error(HV_LOCATION);
    m_dayGraph->fit_in_view();
    // Reached only when all the drawing succeeded; an earlier error leaves the label as it was.
    set_total_label(day, energy, range.first, range.second);
    return HVErrC_ok;
}

// The band narrows from the start of the day towards the day's limits.
void HVDCalHomePageQt::draw_band(double h, double lo, double hi) {
    const double right = m_dayGraph->m_extents.x_max();
    QPolygonF band;
    // The corners go round the outline: down the left edge, across to lo, then up to hi. Swapping
    // the last two would make the sides cross. With limits 1800 and 2200 the left edge runs from
    // 200 to -200 and the right from 1800 to 2200, both 400 high.
    band << QPointF(m_dayGraph->map_x(0), m_dayGraph->map_y(h)) << QPointF(m_dayGraph->map_x(0), m_dayGraph->map_y(-h))
         << QPointF(m_dayGraph->map_x(right), m_dayGraph->map_y(lo))
         << QPointF(m_dayGraph->map_x(right), m_dayGraph->map_y(hi));
    m_dayGraph->addPolygon(band, QPen(QColor(100, 255, 100, 255)), QBrush(QColor(100, 255, 100, 30)));
}

void HVDCalHomePageQt::set_total_label(const HVDate& day, const HVDCalTarget* energy, double minimum,
                                       double maximum) {
    HVCalMgr* mgr = manager();
    const double total = mgr->target_period_total(day, energy);
    const HVDate now = HVDate::now();
    const bool today = day.start_of_day() <= now && now <= day.end_of_day();
    // An expected amount exists only for today; on another day the total stands in for it, and
    // total_status does not look at it.
    const double expected = today ? mgr->expected_amount(energy, day) : total;
    HVColour colour = kNeutral;
    const std::string text = "Total: " + figure(total, energy->units()) +
                             total_status(today, total, minimum, maximum, expected, energy->units(), colour);
    m_totalLabel->setText(QString::fromStdString(text));
    m_totalLabel->setStyleSheet(QString::fromStdString("background: " + colour.to_hex() + ";"));
    // Needed because draw_day_graph hides the label whenever there is no Energy target.
    m_totalLabel->show();
}

// Every path sets the colour. For today the expected amount picks the case, but the figure written
// is counted from the total so far. With limits 1800 and 2200 and a total of 1000, an expected
// 1500 gives "> 800 remaining", while 2500 gives "< 1200 remaining", both before unit conversion.
std::string HVDCalHomePageQt::total_status(bool today, double total, double minimum, double maximum,
                                           double expected, int units, HVColour& colour) {
    if (today) {
        // Tested before anything expected, since an exceeded maximum is already a fact. A total
        // equal to the maximum is not over.
        if (total > maximum) return paint(colour, kOver, ": Over by " + figure(total - maximum, units));
        if (minimum > expected)
            return paint(colour, kBelowMinimum, ": > " + figure(minimum - total, units) + " remaining.");
        if (expected > maximum)
            return paint(colour, kNearMaximum, ": < " + figure(maximum - total, units) + " remaining.");
        return paint(colour, kWellDone, ": Well done! < " + figure(maximum - total, units) + " remaining.");
    }
    // On any other day the total alone decides and nothing is said to remain: 1500 against a
    // minimum of 1800 is "Under by 300".
    if (minimum > total) return paint(colour, kUnderOnPastDay, ": Under by " + figure(minimum - total, units));
    if (total > maximum) return paint(colour, kOver, ": Over by " + figure(total - maximum, units));
    return paint(colour, kWellDone, ": Well done!");
}

int HVDCalHomePageQt::fill_target_table() {
    if (!has_data()) return HVErrC_ok;
    m_targetTable->setColumnCount(5);
    // Written on each fill because m_weekly can change between two fills.
    m_targetTable->headerItem()->setText(0, m_weekly ? "Target (Weekly)" : "Target");
    m_targetTable->headerItem()->setText(4, "Remaining");
    m_targetTable->begin_fill();
    const HVPtrArray<HVDCalTarget> targets = manager()->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) add_target_table_row(targets.at(i));
    m_targetTable->end_fill();
    // Comes after the fill, since the widths are taken from the rows now in the table.
    for (int column = 0; column < 5; ++column) m_targetTable->resizeColumnToContents(column);
    return HVErrC_ok;
}

void HVDCalHomePageQt::add_target_table_row(const HVDCalTarget* target) {
    // The figures are read from the target as they stand and not worked out here, so they must be
    // current before the table is filled.
    const double total = m_weekly ? target->m_weekTotal : target->m_periodTotal;
    const double minimum = m_weekly ? target->m_weekMinimum : target->m_periodMinimum;
    const double maximum = m_weekly ? target->m_weekMaximum : target->m_periodMaximum;
    const bool past = manager()->day_page().date() < HVDate::now().start_of_day();
    // Nothing more is expected on a past day, so the projection is the total itself. The
    // near-maximum case then cannot arise, as a total above the maximum has already counted as
    // over.
    const double projected = past ? total : m_weekly ? target->m_weekExpected : target->m_periodExpected;
    const int units = target->units();
    const Standing s = standing_of(total, minimum, maximum, projected, target->show_home(), units);
    // The show_home flag overrides the exclusions. Without it, a target must pass them and also
    // have a status that asks for a row.
    if (!target->show_home() && kept_off_table(target)) return;
    if (!s.shown) return;
    QTreeWidgetItem* row = m_targetTable->add_item(target->make_id(-1), target->name(), figure(total, units),
                                                   limit(minimum, units), limit(maximum, units), s.status);
    const QBrush brush(to_qcolor(s.colour));
    for (int column = 0; column < 5; ++column) row->setBackground(column, brush);
}

int HVDCalHomePageQt::draw_home_graph() {
    if (!has_data()) return HVErrC_ok;
    HVCalMgr* mgr = manager();
    // The summary has one row per target, in display order.
    HVIdList rows;
    const HVPtrArray<HVDCalTarget> targets = mgr->targets_in_order();
    // The main target is added first, so it leads the flagged ones. The ids are positions in
    // targets_in_order, not target ids: with targets 7, 3 and 9, main target 3 and only 9 flagged,
    // the rows are 1 and 2.
    for (int i = 0; i < targets.size(); ++i)
        if (targets.at(i)->id() == mgr->main_home()) rows.add_unique_id(i, -1, -1);
    for (int i = 0; i < targets.size(); ++i)
        if (targets.at(i)->show_graph()) rows.add_unique_id(i, -1, -1);
    // With no main target found and none flagged, the first row is drawn instead.
    if (rows.size() == 0) rows.add_unique_id(0, -1, -1);
    // Only the rows drawn are summed: a long history has many days per row.
    std::vector<int> drawn;
    for (const HVId& row : rows) drawn.push_back(row.m_id);
    HVTable table;
    // The build and the drawing below get the same row numbers, so both must go by the same target
    // order. If the build fails, the previous graph is not redrawn.
    if (is_error(build_cal_summary_rows(m_vezaz, table, m_weekly ? 1 : 0, mgr->home_days(), drawn)))
        return trace_error(HV_LOCATION);
    m_homeGraph->attach_view(m_homeView);
    if (is_error(m_homeGraph->draw_graph(table, rows, false, 1, 0))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
