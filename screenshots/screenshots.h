#ifndef SCREENSHOTS_H
#define SCREENSHOTS_H

// The pictures of the screenshot program, each written into the folder under
// its own name; false (said why) when one could not be drawn.
#include <string>

class HVDate;
class HVDialogQt;
class HVNotifyList;

namespace calworld {
class CalWorld;
}

namespace hvshots {

// The kinds of reminder of the pictures: prayers shown in an alert dialog,
// answers in the window's list, birthdays not at all.
void add_reminder_kinds(HVNotifyList& list);
// The form of the basic controls, shown by the quick tour too.
HVDialogQt* controls_dialog();
// The question box and the error dialog's three views.
bool draw_messages(const std::string& folder);
// The quick tour, the manual viewer searching, a guide panel.
bool draw_help(const std::string& folder);
// The program's own file chooser, the select box, the details viewer and the
// notification bar, and a list in multiple selection with its buttons.
bool draw_choosers(const std::string& folder);
// The window's list of reminders with a new one's message, and the alert
// dialog of two reminders.
bool draw_reminders(const std::string& folder);
// The date and time picker choosing the hour and then the minutes, and the
// location dialog.
bool draw_pickers(const std::string& folder);
// A table of coloured cells and the graph of its two rows.
bool draw_tables(const std::string& folder);
// The settings dialog's own tab and its reminders page, the application page,
// a menu list, the about box, the feedback and new features dialogs.
bool draw_forms(const std::string& folder);
// The first-run wizard's first page, its explanation of sharing and its list of shared files.
bool draw_tavren(const std::string& folder);
// The calendar window on a month with entries.
bool draw_calendar(const std::string& folder);
// The Preferences on the page of regional settings.
bool draw_locale(const std::string& folder);
// The open wizard's panel over a database window and its missing-file question.
bool draw_wizards(const std::string& folder);
// The database window's notification bar after an update pass.
bool draw_dbwin(const std::string& folder);
// The spec editor, and the query editor with a build error.
bool draw_editors(const std::string& folder);
bool draw_schema(const std::string& folder);
// A weekly rule's summary with two times and an end date, a monthly rule's
// days page and the "Repeat Information" dialog.
bool draw_repeat(const std::string& folder);
// The praying screen on the first of three prayers, marked.
bool draw_praying(const std::string& folder);
// The main window on a prayer file with prayers to pray today.
bool draw_prayerroad(const std::string& folder);
// The prayer-group list, a group's view with its members and the group's edit page.
bool draw_group(const std::string& folder);
// A prayer in the entry view with its history and shortcuts.
bool draw_pview(const std::string& folder);
// A type's prayer list and its review, a quick note, a group praying.
bool draw_plist(const std::string& folder);
// A prayer type's shortcuts beside the editor of one, and the sequence dialog.
bool draw_pshort(const std::string& folder);

// The event, journal and person pages in the entry view dialog.
bool draw_evview(const std::string& folder);

// The food editor on a recipe of two ingredients, one counted in other units.
bool draw_calorie(const std::string& folder);
// The calorie home page at noon: meals due, a plan, hints, the day graph and table.
bool draw_calorie_home(const std::string& folder);
// The calorie main window on that day, on its home tab and on its day tab.
bool draw_calorie_main(const std::string& folder);
// The day of those pictures: noon of Monday 16 March 2026 (the world's "now"),
// a typed energy target graphed on the home page, breakfast eaten, lunch planned.
HVDate calorie_noon();
bool fill_calorie_day(calworld::CalWorld& world);
// Your Details on its Weight tab, and the weight goal page with a begun plan.
bool draw_calprofile(const std::string& folder);
// The values form of a timed exercise and the history of a food recorded five times.
bool draw_calorie_records(const std::string& folder);
// A weekly target limited to two categories in the target editor, the target
// list and the meal list.
bool draw_calgoals(const std::string& folder);
// The daily-values, fasting and tracker pages, each in its container.
bool draw_calorie_settings(const std::string& folder);
// The food chooser showing the food table for a search, and the serving-size dialog.
bool draw_calorie_chooser(const std::string& folder);

// An account's transaction register with its carried-over row, a cleared, a
// future and a due transaction, and the details pane at the right.
bool draw_finance_list(const std::string& folder);
// The register page of an account: its summary, the search bar, the list with a
// carried-over and a due row, and the graph.
bool draw_finance_register(const std::string& folder);
// Statement mode of that account: the un-cleared and the cleared transactions
// under the account's summary.
bool draw_finance_statement(const std::string& folder);
// The finance main window, wide, with an account selected: the accounts and
// budgets with their balances beside the account's register page.
bool draw_finance_main(const std::string& folder);

}  // namespace hvshots

#endif
