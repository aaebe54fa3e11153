// The home page's list: due meals and sessions with their records, plans, and
// the hints of targets that still need food or exercise today with suggestions.
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPushButton>
#include <QTextDocument>

#include <cmath>

namespace {

// Rebuilds the home page's list from what the calendar manager holds. fill_rows adds a row for
// each meal that has a due day, followed by that day's records, and then lets add_target_hints
// append the targets that fall short, with suggestions beneath them. The buttons' slots take no
// arguments, so the ids they need are stored on the buttons as dynamic properties when the rows
// are built. m_planSeen is shared along the way: fill_rows resets it, add_record_row sets it, and
// fill_rows reads it at the end to decide whether the third column shows.
const char kAddIcon[] = ":/LibGui/images/32/Add.png";
const char kEditIcon[] = ":/LibGui/images/32/Edit.png";
const char kTickIcon[] = ":/LibGui/images/32/Tick.png";
const char kDeleteIcon[] = ":/LibGui/images/32/Delete.png";
const char kStepsIcon[] = ":/images/32/Steps.png";
const char kSuggestIcon[] = ":/images/32/Suggest.png";
const char kTodoIcon[] = ":/HVVezazImages/images/32/Todo.png";
const char kDailyCategory[] = "Daily";
const int kButtonColumnWidth = 34;
const char kDaySoFarCategory[] = "Day so far";

// Text shown as it is: Qt would take a tool tip that looks like markup as rich text.
QString plain_tip(const std::string& text) {
    const QString tip = QString::fromStdString(text);
    // A meal called "<b>Tea</b>" would otherwise show as a bold "Tea". Escaping turns the brackets
    // into entities, and the "<qt>" wrapper makes Qt read the result as rich text, so that the
    // entities appear as brackets again.
    return Qt::mightBeRichText(tip) ? "<qt>" + tip.toHtmlEscaped() + "</qt>" : tip;
}

// The text goes in the fourth column, because the first three are kept for buttons and fields. A
// null parent gives a top-level row.
QTreeWidgetItem* add_text_row(HVTreeWidgetQt* list, QTreeWidgetItem* parent, const HVId& id,
                              const std::string& text) {
    return parent ? list->add_child_item(parent, id, " ", " ", " ", text) : list->add_item(id, " ", " ", " ", text);
}

std::string amount_text(double amount, int units) {
    return HVUnits::format_unit_value(amount, units, 4, false, true);
}

}  // namespace

int HVDCalHomePageQt::fill_rows() {
    // Without data the list keeps the rows it had, and this still counts as success.
    if (!has_data()) return HVErrC_ok;
    // A return added between here and the reset below would leave the flag raised and the list
    // still in its fill.
    m_filling = true;
    m_rowsList->begin_fill();
    // This has to come before the first meal row, since a planned record sets it again while the
    // rows are added.
    m_planSeen = false;
    const HVDate today = HVDate::now().start_of_day();
    const HVPtrArray<HVDMeal> meals = manager()->meals(true, true, true, true);
    for (int i = 0; i < meals.size(); ++i) {
        HVDMeal* meal = meals.at(i);
        // A meal whose next due day is invalid gets no row at all, and neither do its records.
        const HVDate due = manager()->next_due_day(meal);
        if (due.is_valid()) add_meal_row(meal, due, today);
    }
    add_target_hints();
    m_rowsList->end_fill();
    m_filling = false;
    // The button columns take their buttons' width, the text the rest.
    for (int column = 0; column < 3; ++column) m_rowsList->setColumnWidth(column, kButtonColumnWidth);
    // Only the buttons that convert a plan stand in this column, so it can be judged only after
    // every record row has been added.
    m_rowsList->setColumnHidden(2, !m_planSeen);
    const bool hasRows = m_rowsList->topLevelItemCount() > 0;
    // The two sides are equal exactly when the panel is in the wrong state: rows present but panel
    // hidden, or no rows but panel shown. isHidden is used because isVisible would also be false
    // while a parent window is not shown.
    if (hasRows == m_rowsPanel->isHidden()) {
        m_rowsPanel->setHidden(!hasRows);
        arrange_panels();
    }
    return HVErrC_ok;
}

// Returns the button so that the caller can attach the ids its slot will need.
QPushButton* HVDCalHomePageQt::add_row_button(QTreeWidgetItem* row, int column, const char* icon,
                                              const std::string& tip, const QString& name,
                                              void (HVDCalHomePageQt::*slot)(), bool fixed) {
    auto* button = new QPushButton;
    button->setIcon(QIcon(icon));
    button->setFlat(true);
    button->setToolTip(plain_tip(tip));
    button->setAccessibleName(name);
    if (fixed) {
        // The 30 pixel width fits within the 34 pixels that fill_rows gives a button column.
        button->setFixedSize(30, 25);
        button->setStyleSheet(button->styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    }
    connect(button, &QPushButton::clicked, this, slot);
    // The row must already be in the list for this to work. The list takes ownership of the
    // button, which is why it was created without a parent.
    m_rowsList->setItemWidget(row, column, button);
    return button;
}

// The meal's row, its records' rows under it in the list, then its two buttons.
void HVDCalHomePageQt::add_meal_row(HVDMeal* meal, const HVDate& due, const HVDate& today) {
    // Only a due day before today is spelled out. If today is the 10th, a lunch due on the 8th
    // gets that date after its name, while one due on the 10th reads "today".
    const std::string text = meal->name() + (due < today ? " on " + due.format("%F") : std::string(" today"));
    QTreeWidgetItem* row = add_text_row(m_rowsList, nullptr, meal->make_id(-1), text);
    row->setExpanded(true);
    // The records come before the buttons because the result decides whether the tick button is
    // enabled.
    const bool tickable = add_record_rows(meal, due);
    const bool daily = meal->id() == manager()->daily_meal_id();
    const bool day = meal->id() == manager()->day_meal_id();
    const bool exercise = meal->is_exercise();
    const std::string addTip =
        exercise ? "Record an exercise session you completed." : "Record a food that you ate for " + meal->name();
    const std::string tickTip =
        exercise ? "Mark the exercise session as complete." : "Mark " + meal->name() + " as complete.";
    const QString dueText = QString::fromStdString(due.format("%D"));
    const QString mealName = QString::fromStdString(meal->name());
    const QString addName = exercise ? tr("Record an exercise session for %1") : tr("Record a food for %1");
    for (QPushButton* button : {add_row_button(row, 0, daily ? kEditIcon : day ? kStepsIcon : kAddIcon, addTip,
                                               addName.arg(mealName), &HVDCalHomePageQt::add_meal),
                                add_row_button(row, 1, kTickIcon, tickTip, tr("Mark %1 as complete").arg(mealName),
                                               &HVDCalHomePageQt::complete_meal)}) {
        // Both buttons carry the meal and its due day, as that day may be earlier than today. The
        // day is stored as text in the "%D" format, so whatever reads it back must expect that
        // format.
        button->setProperty("Meal", meal->id());
        button->setProperty("Date", dueText);
    }
    // The day meal is ruled out here as well, because add_record_rows tests for a measurement
    // first and could return true for it.
    qobject_cast<QPushButton*>(m_rowsList->itemWidget(row, 1))->setEnabled(tickable && !day);
}

// Whether the meal can be ticked: it has something in its slot, or nothing is
// expected of it.
bool HVDCalHomePageQt::add_record_rows(HVDMeal* meal, const HVDate& due) {
    // The slot covers the due day and not today, so an overdue meal lists the records of its own
    // day.
    const HVDateSlot slot = HVDateSlot::from_range(due.start_of_day(), due.end_of_day(), true);
    // A meal tied to a measurement adds no rows; it is judged by the measurements found in the
    // slot.
    if (meal->measurement() >= 0)
        return manager()->measurements_in(slot, meal->measurement()).size() > 0 || !meal->check();
    if (meal->id() == manager()->day_meal_id()) return false;
    const HVPtrArray<HVDRecord> records = manager()->records_in(slot, meal->id());
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        const HVDInput* input = manager()->find_input(record->input_id());
        // A record without a listed input falls back on its one-off input. If that is missing too,
        // it gets no row but still counts in the result below.
        if (!input) input = record->one_off_input();
        if (input) add_record_row(record, input->name(), input->name() + " at " + meal->name());
    }
    return records.size() > 0 || !meal->check();
}

// The record's row is a top-level one, and only the two leading spaces of its text make it look
// nested. The subject is used just for the accessible names.
void HVDCalHomePageQt::add_record_row(HVDRecord* record, const std::string& name, const std::string& subject) {
    QTreeWidgetItem* row = add_text_row(m_rowsList, nullptr, record->make_id(-1), "  " + name);
    auto* field = new HVLineEditQt(nullptr);
    // The text is set before textChanged is connected, so filling the field does not reach
    // quantity_adjusted as if the user had typed.
    field->setText(QString::fromStdString(HVLocale::instance()->format_number(record->quantity(), "%g")));
    field->setProperty("Record", record->id());
    field->setAccessibleName(tr("Serves of %1").arg(QString::fromStdString(subject)));
    field->setMaximumWidth(30);
    field->set_select_on_focus(true);
    connect(field, &QLineEdit::returnPressed, this, &HVDCalHomePageQt::quantity_changed);
    connect(field, &QLineEdit::textChanged, this, &HVDCalHomePageQt::quantity_adjusted);
    m_rowsList->setItemWidget(row, 1, field);
    // The field is new at each fill, so the focus has to be given again to the record that had
    // been noted.
    if (record->id() == m_focusRecord) {
        field->setFocus();
        field->selectAll();
    }
    if (!record->is_planned()) return;
    m_planSeen = true;
    QPushButton* plan = add_row_button(row, 2, kTodoIcon, "Convert to an actual record.",
                                       tr("Make the plan of %1 a record").arg(QString::fromStdString(subject)),
                                       &HVDCalHomePageQt::convert_plan);
    plan->setProperty("Record", record->id());
}

// Hints only from today on, and only while the vezaz asks for them.
void HVDCalHomePageQt::add_target_hints() {
    HVCalMgr* mgr = manager();
    const HVDate now = HVDate::now();
    const HVDate& day = mgr->day_page().date();
    if (day < now.start_of_day() || !mgr->target_goals()) return;
    // With an energy total of 2300 and a maximum of 2000 the excess is 300; at or below the
    // maximum, or without an energy target, it is 0.
    const HVDCalTarget* energy = mgr->target_for_value(HVCalValue_Energy);
    const double excess =
        energy && energy->m_periodTotal > energy->m_periodMaximum ? energy->m_periodTotal - energy->m_periodMaximum : 0;
    const HVPtrArray<HVDCalTarget> targets = mgr->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        HVDCalTarget* target = targets.at(i);
        const double total = target->m_periodTotal;
        double minimum = target->m_periodMinimum;
        // The minimum is set so that the missing amount equals the excess: with 200 exercised and
        // an excess of 300 it becomes 500, and the hint asks for 300 more.
        if (target->value_id() == HVCalValue_ExerciseEnergy && excess > 0) minimum = total + excess;
        // Up to the middle of the day a food target is judged by its expected total. With a
        // minimum of 50, a total of 20 and 55 expected, there is no hint at progress 0.4, but at
        // 0.6 the 20 counts and the hint asks for 30.
        const double projected = mgr->day_progress(day, target) > 0.5 ? total : target->m_periodExpected;
        if (target->applies_to(false, true, kDailyCategory) && !target->applies_to(false, true, kDaySoFarCategory))
            continue;
        // A negative minimum never raises a hint. Food is compared with the projected amount and
        // exercise with the total so far.
        bool needed = false;
        if (target->is_food() && target->applies_to(true, false, std::string()))
            needed = minimum >= 0 && minimum > projected;
        else if (target->is_exercise() && target->applies_to(false, true, std::string()))
            needed = minimum >= 0 && minimum > total;
        // A target never dismissed holds the end of time, which is no dismissal.
        const HVDate& dismissed = target->dismiss_date();
        if (needed && !(dismissed.is_valid() && dismissed >= now)) add_target_hint(target, minimum - total);
    }
}

void HVDCalHomePageQt::add_target_hint(HVDCalTarget* target, double missing) {
    const std::string text =
        "You need " + amount_text(missing, target->units()) + " more " + target->name() + " today.";
    QTreeWidgetItem* row = add_text_row(m_rowsList, nullptr, target->make_id(-1), text);
    const QString targetName = QString::fromStdString(target->name());
    QPushButton* dismiss = add_row_button(row, 0, kDeleteIcon, "Dismiss the target for today.",
                                          tr("Dismiss the %1 target for today").arg(targetName),
                                          &HVDCalHomePageQt::dismiss_target);
    QPushButton* suggest = add_row_button(row, 1, kSuggestIcon, "Go to suggestions for this target.",
                                          tr("Go to suggestions for %1").arg(targetName),
                                          &HVDCalHomePageQt::go_suggest, false);
    suggest->setMaximumWidth(25);
    // Both slots find their target through this property.
    for (QPushButton* button : {dismiss, suggest}) button->setProperty("Target", target->id());
    add_suggestion_rows(row, target, missing);
    row->setExpanded(true);
}

void HVDCalHomePageQt::add_suggestion_rows(QTreeWidgetItem* parent, HVDCalTarget* target, double missing) {
    const HVPtrArray<HVDInput> inputs = manager()->suggested_inputs(target);
    for (int i = 0; i < inputs.size(); ++i) {
        const HVDInput* input = inputs.at(i);
        const double perServe = input->target_amount(target->id());
        // Serves are rounded up: 25 missing at 10 a serve gives 3 serves, shown as 30. One serve
        // is offered when it covers the amount, or when the input gives next to nothing, which
        // also keeps the division away from zero.
        const int serves = missing > perServe && perServe > 1e-8 ? static_cast<int>(std::ceil(missing / perServe)) : 1;
        const std::string text = serves < 2 ? "  " + input->name() + " would give you " +
                                                  amount_text(perServe, target->units())
                                            : "  " + std::to_string(serves) + "x " + input->name() +
                                                  " would give you " + amount_text(serves * perServe, target->units());
        // Unlike record rows, suggestions are true children of the hint's row and fold away with
        // it.
        QTreeWidgetItem* row = add_text_row(m_rowsList, parent, input->make_id(-1), text);
        QPushButton* add = add_row_button(
            row, 1, kAddIcon, "Convert this recommendation to a plan or record.",
            tr("Plan or record %1 for %2").arg(QString::fromStdString(input->name()),
                                               QString::fromStdString(target->name())),
            &HVDCalHomePageQt::add_recommendation);
        // The slot receives the number of serves worked out here, so it matches the number in the
        // row's text.
        add->setProperty("Quantity", serves);
        add->setProperty("Input", input->id());
    }
}
