// The chooser's work: the search, the choice made or not, a new input, the web search and
// a food taken from the food table.
#include "LibVezaz/qt/cal/hvdinputselectqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdetailseditqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdservesizeqt.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QRadioButton>
#include <QUrl>

namespace {

const int kAllRatings = 31;
// Also the pause between looks at a loading food table: the timer fires once, and fill_table_list
// starts it again for as long as the table isn't ready.
const int kLoadPollMs = 1000;
const char* const kWebSearchKey = "WebSearch";
// The leading 1 is the code Qt's SLOT() macro puts before a slot's signature, so this string names
// new_input_edit(int). The compiler doesn't check it: rename the slot or change its parameter and
// this text must change too.
const char* const kNewInputSlot = "1new_input_edit( int )";
const char* const kWebInstructions =
    "You don't have a web search URL set up yet.\n"
    "1. Open your web browser.\n"
    "2. Go to whichever online food database you use.\n"
    "3. Go to the search function in that database.\n"
    "4. Copy the URL from the address field of your browser.\n"
    "5. Paste it into the field below...";
const char* const kWebAddressRefused = "The web search address must start with http:// or https://.";

// Only a web page may open from the stored setting.
QUrl web_search_url(const std::string& address) {
    // Trimming drops the blanks or line break that often come with a pasted address. Strict mode
    // rejects a malformed address instead of repairing it, and an address typed without its scheme
    // fails the next test, so callers need only check for an empty result.
    const QUrl url(QString::fromStdString(address).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return QUrl();
    return url;
}

}  // namespace

// A table length of -1 means that no search has fallen back to the food table yet. The match is
// pending only when there is a food to update, since it is that food's counterpart in the table
// that gets pre-selected. The uses are collected once here and serve each later fill of the
// vezaz's own foods or exercises.
HVDInputSelectQt::HVDInputSelectQt(HVVezaz* db, bool food, bool planned, bool hidePlan,
                                   const std::string& categoryFilter, const std::string& searchText,
                                   HVDInput* update, QWidget* parent)
    : HVDialogQt(parent),
      m_database(db),
      m_food(food),
      m_planned(planned),
      m_hidePlan(hidePlan),
      m_categoryFilter(categoryFilter),
      m_searchText(searchText),
      m_tableMode(false),
      m_tableLength(-1),
      m_update(update),
      m_keepSelection(false),
      m_takingTableFood(false),
      m_matchPending(update != nullptr),
      m_tableChoice(-1),
      m_uses(collect_uses(db)),
      m_loadPoll(this) {
    setupUi(this);
    m_loadPoll.setObjectName("loadPoll");
    m_loadPoll.setSingleShot(true);
    m_loadPoll.setInterval(kLoadPollMs);
    // By the time the timer fires the user may have closed the dialog or typed a search that left
    // the table, so both are checked before redrawing.
    connect(&m_loadPoll, &QTimer::timeout, this, [this] {
        if (!is_closing() && shows_table()) guard_slot([this] { return update_display(); }, HV_LOCATION);
    });
}

HVDInputSelectQt::~HVDInputSelectQt() {}

int HVDInputSelectQt::open(HVVezaz* db, bool food, bool planned, bool hidePlan, const std::string& categoryFilter,
                           const std::string& searchText, HVDInput* update, HVSlotQt callback, QWidget* parent) {
    if (!db) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
    push_open_mode(0);
    auto* dialog = new HVDInputSelectQt(db, food, planned, hidePlan, categoryFilter, searchText, update, parent);
    // This lambda holds searchText by reference, so it may only run while open() is still on the
    // stack.
    const auto setUp = [dialog, &searchText] {
        if (is_error(dialog->set_up(false))) return trace_error(HV_LOCATION);
        dialog->searchField->set_text(searchText, true, false);
        return HVErrC_ok;
    };
    if (is_error(run_cal_dialog(dialog, setUp, callback))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDInputSelectQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDInputSelectQt::ok_pressed, this, &HVDInputSelectQt::cancel_pressed);
    // With a food to update, the choice supplies new values for that food, so the two ways of
    // creating another one are left out.
    if (m_update == nullptr) {
        buttonBox->add_button_connected(":/LibGui/images/32/Web.png", "Add a new food from the web.", true, true, this,
                                        &HVDInputSelectQt::web_pressed, std::string());
        buttonBox->add_button_connected(":/LibGui/images/32/Add.png",
                                        m_food ? "Add a new food." : "Add a new exercise.", true, false, this,
                                        &HVDInputSelectQt::add_pressed, "Ctrl+I");
    }
    buttonBox->add_help_button(this, "cal_inputselect.html",
                               "This main window lets select the food or exercise to add to the vezaz.");
    connect(this, &HVDialogQt::reject_dialog, this, &HVDInputSelectQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDInputSelectQt::ok_pressed);
    connect(this, &HVDialogQt::finish_opening100, this, &HVDInputSelectQt::dialog_shown);
    connect(inputList, &HVTreeWidgetQt::idSelected, this, &HVDInputSelectQt::list_selected);
    connect(inputList, &HVTreeWidgetQt::idActivated, this, &HVDInputSelectQt::row_activated);
    // The choice is the user's as soon as it is made: a redraw shows it again.
    connect(planRadio, &QRadioButton::toggled, this, [this](bool checked) { m_planned = checked; });
    return HVErrC_ok;
}

std::ostream& HVDInputSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("InputSelectQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

int HVDInputSelectQt::update_display() {
    if (is_closing()) return HVErrC_ok;
    // The guide page stays on view until the vezaz has a first record.
    if (m_database->cal_mgr()->due()->has_earliest_record_date())
        guideForm->hide();
    else if (is_error(guideForm->set_page("guide_select.html", false)))
        return trace_error(HV_LOCATION);
    // The radios are set even when their frame is hidden, because close_with_choice reads
    // planRadio to decide the sign of the result.
    planFrame->setVisible(!m_hidePlan);
    (m_planned ? planRadio : actualRadio)->setChecked(true);
    return is_error(fill_list()) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// Exercises come only from the vezaz. Foods are sought there first, and a search that finds none
// falls back to the food table, unless the table is already being shown.
int HVDInputSelectQt::fill_list() {
    HVIdList& selection = inputList->m_selectedIds;
    if (!m_food)
        return fill_exercise_list(inputList, m_database, m_searchText, m_categoryFilter, selection, kAllRatings,
                                  m_keepSelection, &m_uses);
    if (shows_table()) return fill_table_list();
    if (is_error(fill_food_list(inputList, m_database, m_searchText, m_categoryFilter, selection, kAllRatings,
                                m_keepSelection, &m_uses)))
        return trace_error(HV_LOCATION);
    if (inputList->topLevelItemCount() > 0) return HVErrC_ok;
    // Remembers how long the text was when the vezaz's foods ran out. If "appl" finds nothing, the
    // length is 4: "apple" stays with the table, while going back to "app" (3 < 4) ends table
    // mode. It is counted in QString characters because on_searchField_textChanged compares it
    // with QString::length(); the UTF-8 string is longer for accented letters.
    m_tableLength = QString::fromStdString(m_searchText).length();
    m_tableMode = true;
    return fill_table_list();
}

// The table is read only once its loader has finished; until then the tree
// shows none of its foods and looks again a second later.
int HVDInputSelectQt::fill_table_list() {
    HVNuttab* table = HVNuttab::instance();
    const int status = table->load_status();
    if (is_error(status)) return trace_error(HV_LOCATION);
    // A status that is neither an error nor HVErrC_ok means the table is still loading. That is no
    // failure, so the list is filled with nothing and HVErrC_ok is returned.
    if (status != HVErrC_ok) {
        inputList->begin_fill();
        if (is_error(inputList->end_fill())) return trace_error(HV_LOCATION);
        // A look already pending is left to run, as start() on an active QTimer would begin its
        // wait afresh at each redraw.
        if (!m_loadPoll.isActive()) m_loadPoll.start();
        return HVErrC_ok;
    }
    // Pre-selects the table food with the same external id as the food to update. This has to wait
    // for the loaded table, and happens once: the flag is cleared first so that later redraws
    // don't bring back a selection the user has since cleared by typing.
    if (m_matchPending) {
        m_matchPending = false;
        if (const HVDInput* match = table->cal_mgr()->find_input_by_ext_id(m_update->ext_id()))
            inputList->m_selectedIds.add_unique_id(match->id(), -1, -1);
    }
    // These rows carry ids of the table's own manager, not of m_database's. While the table is
    // shown, a chosen id must be looked up in the table.
    return fill_food_list(inputList, table, m_searchText, m_categoryFilter, inputList->m_selectedIds, kAllRatings,
                          m_keepSelection);
}

// Returns -1 when nothing is selected. Otherwise the id belongs to the food table if shows_table()
// holds, and to the vezaz if not, so callers test that before using it.
int HVDInputSelectQt::chosen_id() const {
    return inputList->m_selectedIds.size() > 0 ? inputList->m_selectedIds.first_id() : -1;
}

// There is no on-screen input method to show on this desktop.
void HVDInputSelectQt::dialog_shown() { searchField->setFocus(Qt::OtherFocusReason); }

void HVDInputSelectQt::on_searchField_textChanged(QString text) {
    if (is_closing()) return;
    // Text shorter than the search that fell back to the table may match the vezaz's foods again,
    // so table mode ends and the redraw below starts from them.
    if (text.length() < m_tableLength || m_tableLength < 0) {
        m_tableMode = false;
        m_tableLength = -1;
    }
    m_searchText = text.toUtf8().toStdString();
    // The old choice belonged to the previous results, and its id might even come from the other
    // manager, so it must not survive into the new list.
    inputList->clear_selection();
    m_planned = planRadio->isChecked();
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// A click, Return or Enter on a row; arrow keys only move the selection.
void HVDInputSelectQt::list_selected() {
    if (is_closing() || m_takingTableFood) return;
    const int id = chosen_id();
    if (id < 0) return;
    m_keepSelection = true;
    if (!shows_table()) {
        ok_pressed();
        return;
    }
    // The serving-size dialog opens once the tree's signal has returned.
    m_takingTableFood = true;
    // The flag set above makes further clicks and OK do nothing until the queued call has run. Qt
    // drops the call if the dialog is destroyed first, and choose_table_food checks again for one
    // that is closing.
    QMetaObject::invokeMethod(this, [this, id] { choose_table_food(id); }, Qt::QueuedConnection);
}

void HVDInputSelectQt::row_activated() {
    // Must come first, since list_selected takes its id from the recorded selection.
    inputList->record_selection();
    list_selected();
}

void HVDInputSelectQt::ok_pressed() {
    if (is_closing() || m_takingTableFood) return;
    inputList->record_selection();
    const int id = chosen_id();
    if (id < 0) {
        const std::string kind = m_food ? "Food" : "Exercise";
        HVMessageBoxQt::show_message("Select " + kind, "You need to select a " + kind + ".", this);
        return;
    }
    // A food-table row pre-selected but not chosen is taken as chosen: the
    // result is always one of the vezaz's foods.
    if (shows_table()) {
        choose_table_food(id);
        return;
    }
    close_with_choice(id);
}

// Reached from the queued call in list_selected or straight from ok_pressed, so it sets the busy
// flag itself.
void HVDInputSelectQt::choose_table_food(int tableId) {
    if (is_closing()) return;
    m_takingTableFood = true;
    // The serving-size dialog reports only a result code, so the food it was opened for is kept
    // here for external_serve_selected.
    m_tableChoice = tableId;
    int status = HVErrC_ok;
    try {
        status = table_food_selected(tableId);
        if (is_error(status)) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        // The exception ends here as a status, so that the busy flag below is cleared on failure
        // too; left set, it would make every later click and OK do nothing.
        status = trace_error(HV_LOCATION);
    }
    m_takingTableFood = false;
    // HVErrC_ok needs nothing more here, because external_serve_selected carries on from the
    // serve. Another status shown as less than 2 closes without a choice, while 2 or more leaves
    // the dialog open for another try.
    if (display_error_status(status, 2) < 2 && status != HVErrC_ok) close_without_choice();
}

void HVDInputSelectQt::close_with_choice(int id) {
    m_planned = planRadio->isChecked();
    const HVDInput* input = m_database->cal_mgr()->find_input(id);
    // Worked out before the redraw, so the input pointer isn't needed after it.
    const bool immediate = input != nullptr && input->edit_values() != 0;
    if (guard_slot([this] { return update_display_all(true); }, HV_LOCATION) >= 2) return;
    // The sign of the result carries the plan: food 42 is returned as 42 when actual and as -42
    // when planned. Zero is kept for no choice, so ids have to be positive.
    guard_slot([&] { return close_dialog(m_planned ? -id : id, immediate); }, HV_LOCATION);
}

void HVDInputSelectQt::close_without_choice() {
    inputList->m_selectedIds.clear();
    guard_slot([this] { return close_dialog(0, false); }, HV_LOCATION);
}

void HVDInputSelectQt::cancel_pressed() {
    if (is_closing()) return;
    close_without_choice();
}

void HVDInputSelectQt::add_pressed() {
    if (is_closing()) return;
    guard_slot([this] {
        return HVDInputEditQt::open(m_database, -1, false, m_food, false, false, false, this, kNewInputSlot, this);
    }, HV_LOCATION);
}

// Called with the editor's result, both for a new input and for a food just taken from the table.
// An id of zero or less means nothing was kept, and the chooser then closes as well instead of
// returning to its list.
void HVDInputSelectQt::new_input_edit(int id) {
    if (is_closing()) return;
    inputList->m_selectedIds.clear();
    if (id <= 0) {
        close_without_choice();
        return;
    }
    close_with_choice(id);
}

void HVDInputSelectQt::web_pressed() {
    if (is_closing()) return;
    const std::string address = HVParam::instance()->system_value(kWebSearchKey, std::string());
    // Without a stored address the user is asked for one. confirm_web stores the answer and calls
    // this method again, which then finds it and goes on to the search.
    if (address.empty()) {
        guard_slot([this] {
            return HVDetailsEditQt::open_for(this, &HVDInputSelectQt::confirm_web, kWebInstructions, std::string(),
                                             this);
        }, HV_LOCATION);
        return;
    }
    guard_slot([&] { return open_web_search(address); }, HV_LOCATION);
}

// The address opens in the browser, and the editor takes the food found there.
int HVDInputSelectQt::open_web_search(const std::string& address) {
    // The setting is checked again on each use, not just when confirm_web stores it. A refusal
    // returns HVErrC_ok because the user has already been told.
    const QUrl url = web_search_url(address);
    if (url.isEmpty()) {
        HVMessageBoxQt::show_message("Web Search", kWebAddressRefused, this);
        return HVErrC_ok;
    }
    HVUrlOpener::open(url);
    if (is_error(HVDInputEditQt::open(m_database, -1, false, m_food, false, true, false, this, kNewInputSlot, this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDInputSelectQt::confirm_web(string url) {
    if (is_closing() || url.empty()) return;
    const QUrl address = web_search_url(url);
    if (address.isEmpty()) {
        HVMessageBoxQt::show_message("Web Search", kWebAddressRefused, this);
        return;
    }
    // If the address couldn't be stored, going on to web_pressed could find the setting still
    // empty and ask for it again.
    if (guard_slot([&] {
            return HVParam::instance()->set_system_value(kWebSearchKey, address.toString().toStdString());
        }, HV_LOCATION) >= 2)
        return;
    web_pressed();
}

int HVDInputSelectQt::table_food_selected(int tableId) {
    HVNuttab* table = HVNuttab::instance();
    const int loaded = table->load_status();
    // Still loading counts as a cancel, not an error, and so does a table food that is no longer
    // found.
    if (loaded != HVErrC_ok) return is_error(loaded) ? trace_error(HV_LOCATION) : HVErrC_okCancel;
    HVCalMgr* tableMgr = table->cal_mgr();
    const HVDInput* food = tableMgr->find_input(tableId);
    if (food == nullptr) return HVErrC_okCancel;
    // With an external file there is no serve to ask for: the food goes straight on with its own
    // serving.
    if (!tableMgr->external_file().empty()) {
        external_serve_selected(HVErrC_ok);
        return HVErrC_ok;
    }
    // An update offers the serving the user's food already has, while the specific weight still
    // comes from the table food whose values are being taken.
    const HVDInput& serve = m_update ? *m_update : *food;
    const std::string name = m_update ? m_update->serving_name() : std::string();
    if (is_error(HVDServeSizeQt::open(serve.serving_size(), name, HVUnits::unit_from_name(serve.serving_units()),
                                      food->specific_weight(), this, "1external_serve_selected( int )", this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDInputSelectQt::external_serve_selected(int result) {
    if (is_closing()) return;
    const HVDInput* tableFood = HVNuttab::instance()->cal_mgr()->find_input(m_tableChoice);
    if (result == HVErrC_okCancel || tableFood == nullptr) {
        close_without_choice();
        return;
    }
    int inputId = -1;
    bool reused = false;
    if (guard_slot([&] { return take_table_food(*tableFood, inputId, reused); }, HV_LOCATION) >= 2) return;
    // Editing after the transfer applies to newly chosen foods only, and new_input_edit then
    // closes the chooser. An update skips the editor whatever the setting says.
    if (m_update == nullptr && HVParam::instance()->system_value("EditTransferredFood", std::string()) == "1") {
        // A food the vezaz had already is no creation: Cancel must not delete it.
        guard_slot([&] {
            return HVDInputEditQt::open(m_database, inputId, !reused, true, false, false, false, this, kNewInputSlot,
                                        this);
        }, HV_LOCATION);
        return;
    }
    inputList->m_selectedIds.clear();
    // A successful transfer can still leave the id at -1, when the input isn't found afterwards;
    // that closes as no choice.
    if (inputId < 0)
        close_without_choice();
    else
        close_with_choice(inputId);
}

// Copies the chosen table food into the vezaz, or its values into the food to
// update, with the serve asked for (or the table food's own serve).
int HVDInputSelectQt::take_table_food(const HVDInput& tableFood, int& inputId, bool& reused) {
    HVCalMgr* tableMgr = HVNuttab::instance()->cal_mgr();
    HVCalMgr* manager = m_database->cal_mgr();
    // The serve is changed on a copy, so the table's own food keeps its values.
    HVDInput copy(tableFood);
    int serveUnit = HVUnits::unit_from_name(tableFood.serving_units());
    double serveSize = tableFood.serving_size();
    // The serving-size dialog leaves its answers in static members. With an external file it
    // wasn't opened for this food, so those could belong to an earlier one and the table food's
    // own serve is used.
    if (tableMgr->external_file().empty()) {
        if (!HVDServeSizeQt::serving_name().empty()) copy.set_serving_name(HVDServeSizeQt::serving_name());
        copy.set_serving_size(HVDServeSizeQt::weight(), true);
        serveUnit = HVDServeSizeQt::units();
        serveSize = HVDServeSizeQt::serving();
    }
    const std::string serveUnitName = HVUnits::unit_name(serveUnit);
    HVDInput* input = m_update;
    if (m_update) {
        if (is_error(manager->take_external_input(m_update, &copy, tableMgr))) return trace_error(HV_LOCATION);
        const int current = HVUnits::unit_from_name(m_update->serving_units());
        // The factor is how many new units make up one old unit: from kilograms to grams it is
        // 1000. An old unit that HVUnits doesn't know can't be converted, so one of it counts as a
        // whole new serve, for example 30 for a serve of 30 g.
        const double factor =
            current < 0 ? serveSize : HVUnits::from_base_unit(HVUnits::to_base_unit(1, current), serveUnit);
        manager->change_serving(m_update, serveUnitName, 1, factor);
    } else {
        // Looked up before the import, because afterwards the search could find the food the
        // import has just created. If the match had id 12 and the import also gives 12, the food
        // was there already and reused is set.
        const HVDInput* match = manager->find_input_by_ext_id(copy.ext_id());
        if (is_error(manager->import_input(&copy, tableMgr, inputId))) return trace_error(HV_LOCATION);
        reused = match != nullptr && match->id() == inputId;
        input = manager->find_input(inputId);
    }
    inputId = input ? input->id() : -1;
    if (input == nullptr) return HVErrC_ok;
    input->set_serving_size(serveSize, false);
    // A unit without a name in HVUnits falls back to the table food's own wording, so the serving
    // isn't left without a unit when the table has one.
    input->assign_serving_units(serveUnitName.empty() ? tableFood.serving_units() : serveUnitName);
    return HVErrC_ok;
}
