// The shared filler of prayer lists: one row per prayer with its schedule,
// score, review and prayer state.
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QStringList>

#include <cstdio>

namespace {

// Fills a prayer tree with one row for each prayer that passes the person and type filters. The
// column flags are first turned into a numbering, and the headings, cell texts, icons and sort
// column are all placed by it. Texts are gathered by column number and added as a row, then icons
// and colours are put on the finished row. Cells that show just an icon still carry a text key,
// because the tree sorts by text. The rows go in between begin_fill and end_fill, and the tick
// mode and the sort are settled before the fill ends.
const char kClockIcon[] = ":/LibGui/images/32/Clock.png";
const char kReviewIcon[] = ":/HVVezazImages/images/32/Review.png";
const char kReviewDoneIcon[] = ":/HVVezazImages/images/32/ReviewDone.png";
const char kPrayIcon[] = ":/HVVezazImages/images/32/Pray.png";
const char kNotTodayIcon[] = ":/HVVezazImages/images/32/DonePray.png";
const char kFocusIcon[] = ":/LibGui/images/32/Bookmark.png";
const char kPrayedIcon[] = ":/HVVezazImages/images/32/PrayDone.png";
const char kContactIcon[] = ":/HVVezazImages/images/32/Contact.png";

// A whole number, right-aligned in five places.
std::string whole5(double value) {
    char text[64];
    // Padding with spaces keeps text order equal to number order up to five digits: 42 becomes
    // three spaces and 42, and a space sorts before a digit.
    std::snprintf(text, sizeof text, "%5.0f", value);
    return text;
}

// A score that sorts as text: zero-padded, five decimals.
std::string score_key(double value) {
    char text[64];
    // The width of nine counts the point and the five decimals, which leaves three places before
    // the point. A score of 12.5 becomes 012.50000, so keys compare like their numbers from 0 up
    // to just under 1000.
    std::snprintf(text, sizeof text, "%09.5f", value);
    return text;
}

// The columns a fill shows, in order; -1 for those it leaves out.
struct Columns {
    int tick = -1;
    int base = -1;
    int score = -1;
    int rev = -1;
    int pray = -1;
    int type = -1;
    int last = 0;

    QStringList headings(const std::string& lastHeading) const {
        QStringList texts;
        // The pairs must stand in the same order as in columns_of. Each heading is appended
        // without looking at its number, so a different order here would put titles over the wrong
        // columns.
        for (const auto& column : {std::make_pair(tick, ""), std::make_pair(base, "Base"),
                                   std::make_pair(score, "Score"), std::make_pair(rev, "Rev"),
                                   std::make_pair(pray, "Pray"), std::make_pair(type, "Type")})
            if (column.first >= 0) texts << column.second;
        texts << QString::fromStdString(lastHeading);
        return texts;
    }
    // Rev, else Score, else Base, else Type, else the last column.
    int sort_column() const {
        // The first of these that is shown wins, so a list with both Rev and Score sorts by Rev,
        // whose keys contain the score as well.
        for (int column : {rev, score, base, type})
            if (column >= 0) return column;
        return last;
    }
};

Columns columns_of(bool tick, bool type, bool review, bool pray, bool score, bool base) {
    Columns columns;
    int next = 0;
    // Each flag travels with the address of the field it numbers, and the counter advances just
    // for columns that are shown. With tick, review and pray set, tick is 0, rev is 1, pray is 2
    // and last is 3, while base, score and type stay -1.
    for (auto pair : {std::make_pair(tick, &columns.tick), std::make_pair(base, &columns.base),
                      std::make_pair(score, &columns.score), std::make_pair(review, &columns.rev),
                      std::make_pair(pray, &columns.pray), std::make_pair(type, &columns.type)})
        if (pair.first) *pair.second = next++;
    columns.last = next;
    return columns;
}

// The review state: a sort key with its icon.
std::pair<std::string, const char*> review_cell(const HVDPrayer& prayer) {
    const std::string score = score_key(prayer.score());
    // The prefix groups the rows and the score orders them within a group. Letters sort after
    // digits, so in descending order R012.50000 comes before D900.00000, and both come before a
    // bare score.
    if (prayer.needs_review()) return {"R" + score, kReviewIcon};
    if (prayer.reviewed_today()) return {"D" + score, kReviewDoneIcon};
    return {score, nullptr};
}

// The prayer state: a code with its icon, the first that applies.
std::pair<std::string, const char*> pray_cell(const HVDPrayer& prayer) {
    // The order of the tests is the rule: a prayer in focus that is also due now gets Y, and F is
    // reached only when the two tests above it fail.
    if (prayer.to_pray_now(true, true)) return {"Y", kPrayIcon};
    if (prayer.manual_selection() == 2) return {"N", kNotTodayIcon};
    if (prayer.in_focus()) return {"F", kFocusIcon};
    if (prayer.prayed_today()) return {"A", kPrayedIcon};
    return {std::string(), nullptr};
}

// Only the icon shows; the text, tiny and transparent, is what sorting uses.
void set_key_cell(QTreeWidgetItem* row, int column, const std::pair<std::string, const char*>& cell) {
    // A column left out of this fill is -1, and there is no cell to write.
    if (column < 0) return;
    row->setText(column, QString::fromStdString(cell.first));
    QFont font = row->font(column);
    font.setPointSize(2);
    row->setFont(column, font);
    row->setForeground(column, QBrush(QColor(255, 255, 255, 0)));
    // A prayer without a review or prayer state has no icon, but its key is already set, so the
    // row still takes its place in the sort.
    if (cell.second != nullptr) row->setIcon(column, QIcon(cell.second));
}

void fill_row(HVTreeWidgetQt* list, const Columns& columns, HVVezaz* database, HVDPrayer& prayer,
              bool personPrefix) {
    const bool repeats = prayer.schedule_repeats();
    // Six optional columns and the last one make seven. A further column needs a larger array and
    // another argument in the add_item_selected call below. Rev and Pray stay empty here, since
    // set_key_cell writes them once the row exists.
    std::string texts[7];
    if (columns.base >= 0)
        texts[columns.base] = repeats ? kClockIcon : whole5(prayer.schedule().urgency());
    if (columns.score >= 0) texts[columns.score] = repeats ? kClockIcon : whole5(prayer.score());
    if (columns.type >= 0) texts[columns.type] = database->prayer_mgr()->type_name(prayer.type_id());
    texts[columns.last] = prayer.display_name();
    if (personPrefix)
        texts[columns.last] = database->person_mgr()->person_name(prayer.person_id()) + ": " + texts[columns.last];
    QTreeWidgetItem* row = list->add_item_selected(prayer.make_id(-1), false, texts[0], texts[1], texts[2], texts[3],
                                                   texts[4], texts[5], texts[6]);
    if (columns.score >= 0 && prayer.urgent()) row->setBackground(columns.score, QBrush(QColor(255, 255, 0, 255)));
    if (columns.rev >= 0) set_key_cell(row, columns.rev, review_cell(prayer));
    if (columns.pray >= 0) set_key_cell(row, columns.pray, pray_cell(prayer));
    if (prayer.has_contact_flag()) row->setIcon(columns.last, QIcon(kContactIcon));
}

}  // namespace

int HVDPrayerListQt::fill_prayer_tree(QTreeWidget* tree, HVVezaz* database, int personId, int typeId,
                                      bool tickColumn, bool personPrefix, bool typeColumn, bool reviewColumn,
                                      bool prayColumn, bool scoreColumn, bool baseColumn) {
    auto* list = dynamic_cast<HVTreeWidgetQt*>(tree);
    // Filling needs the methods of HVTreeWidgetQt, so a null pointer or a plain QTreeWidget is
    // reported before anything is changed.
    if (list == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: list != nullptr");
    HVPrayerMgr* prayers = database->prayer_mgr();
    const Columns columns = columns_of(tickColumn, typeColumn, reviewColumn, prayColumn, scoreColumn, baseColumn);
    list->begin_fill();
    // The last column is headed with the name the manager gives for the type filter, whatever that
    // filter is, and shows the prayers' names below it.
    const QStringList headings = columns.headings(prayers->type_name(typeId));
    list->setColumnCount(headings.size());
    list->setHeaderLabels(headings);
    list->header()->setVisible(true);
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        HVDPrayer* prayer = prayers->prayer_at(i);
        // An index for which the manager returns no prayer adds no row.
        if (prayer == nullptr) continue;
        if (personId >= 0 && prayer->person_id() != personId) continue;
        if (typeId >= 0 && prayer->type_id() != typeId) continue;
        fill_row(list, columns, database, *prayer, personPrefix);
    }
    // The mode is set just while the list has no mode column, so a refill does not reset a list
    // that already has one.
    if (tickColumn && list->mode_column() < 0) list->set_mode(0, 0);
    // Descending order brings prayers that need review to the top, then those reviewed today, each
    // group with its highest score first.
    list->sortItems(columns.sort_column(), Qt::DescendingOrder);
    if (is_error(list->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
