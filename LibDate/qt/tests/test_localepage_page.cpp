// The regional settings page: what it shows, what Ok writes into the locale,
// Use Default, failed writes.
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/qt/tests/localepagetestsupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <fstream>

using hvguitest::RecordedDialogs;
using localetest::LocalePageTest;

namespace {

// Gives these tests a suite name of their own. All the set-up and the helpers come from
// LocalePageTest.
class LocalePage : public LocalePageTest {};

// Reads the expected lines from the test data. A file that cannot be opened gives no lines, which
// would equal an empty store, so an empty result is reported here.
std::vector<std::string> golden(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << name;
    return lines;
}

// The texts of a combo box from top to bottom, so that one comparison checks content, order and
// count.
std::vector<std::string> items(const HVComboBoxQt* box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
    return texts;
}

// The next control of the page that Tab stops at (the controls' own parts and
// the labels are passed over).
QWidget* next_tab_stop(QWidget* from) {
    // Qt's focus chain is a ring, so the walk ends at the latest when it is back at its start, and
    // then returns the control it was given.
    QWidget* page = from->parentWidget();
    QWidget* next = from->nextInFocusChain();
    while (next != from && (next->parentWidget() != page || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace

TEST_F(LocalePage, IsBuiltAsItsFormWithTheClockTab) {
    EXPECT_EQ(m_page->objectName(), QString("HVLocaleQt"));
    EXPECT_EQ(m_page->size(), QSize(372, 401));
    EXPECT_EQ(m_page->windowTitle(), QString("Form"));
    QTabWidget* tabs = m_dialog->tab_widget();
    const int tab = tabs->indexOf(m_page);
    ASSERT_GE(tab, 0);
    // The tab carries an icon and no text.
    EXPECT_TRUE(tabs->tabText(tab).isEmpty());
    EXPECT_FALSE(tabs->tabIcon(tab).isNull());
    auto* grid = m_page->findChild<QGridLayout*>("gridLayout");
    ASSERT_NE(grid, nullptr);
    const struct {
        const char* label;
        const char* text;
        int row;
    } labels[] = {{"weekStartLabel", "First Day of the Week", 0}, {"dateLabel", "Date Format", 1},
                  {"timezoneLabel", "Timezone", 4},               {"currencyLabel", "Currency", 7},
                  {"numberLabel", "Number Grouping", 8},          {"decimalLabel", "Decimal Point", 9},
                  {"latLonLabel", "Lat/Lon Format", 10},          {"altLabel", "Altitude Units", 11}};
    for (const auto& l : labels) {
        QLabel* label = child<QLabel>(l.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), l.text);
        // For a label that is not in the grid, indexOf gives -1 and getItemPosition leaves these
        // values alone. Row and column therefore start at -1, which no expected position equals.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        EXPECT_EQ(row, l.row) << l.label;
        EXPECT_EQ(column, 0) << l.label;
    }
    EXPECT_EQ(check("localCheckbox")->text(), QString("Local Day and Month names"));
    EXPECT_EQ(check("hour24Checkbox")->text(), QString("24 Hour Clock"));
    EXPECT_EQ(child<QPushButton>("defaultButton")->text(), QString("Use Default"));
    for (const char* name : {"currencyField", "numberField", "decimalField"}) {
        EXPECT_EQ(field(name)->maximumWidth(), 40) << name;
        EXPECT_EQ(field(name)->maxLength(), 100) << name;
    }
    // The order in which Tab must pass through the page. Each control is compared with the one
    // before it, so eleven names give ten checks, and what follows the last button is left open.
    const char* order[] = {"weekStartCombo", "dateCombo",    "localCheckbox", "hour24Checkbox",
                           "timezoneCombo",  "currencyField", "numberField",  "decimalField",
                           "latLonCombo",    "altCombo",      "defaultButton"};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        EXPECT_EQ(next_tab_stop(child<QWidget>(order[i - 1])), child<QWidget>(order[i])) << order[i - 1];
}

TEST_F(LocalePage, ShowsTheLocaleWithEveryChoice) {
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    // The list runs from Sunday whatever the locale's first day is. That day only decides which
    // row is selected: 1 is Monday.
    EXPECT_EQ(items(combo("weekStartCombo")), (std::vector<std::string>{"Sunday", "Monday", "Tuesday", "Wednesday",
                                                                         "Thursday", "Friday", "Saturday"}));
    EXPECT_EQ(combo("weekStartCombo")->currentText(), QString("Monday"));
    EXPECT_EQ(items(combo("dateCombo")),
              (std::vector<std::string>{"dd/mm/yy", "dd/mmm/yyyy", "dd-mm-yy", "dd-mmm-yyyy", "mm/dd/yy", "mm-dd-yy",
                                        "mmm dd, yyyy", "yyyy-mm-dd", "yyyy-mmm-dd", "yyyy/mm/dd", "yyyy/mmm/dd"}));
    EXPECT_EQ(combo("dateCombo")->currentText(), QString("yyyy-mm-dd"));
    EXPECT_TRUE(check("hour24Checkbox")->isChecked());
    EXPECT_FALSE(check("localCheckbox")->isChecked());
    EXPECT_EQ(field("currencyField")->get_text(), "$");
    EXPECT_EQ(field("numberField")->get_text(), ",");
    EXPECT_EQ(field("decimalField")->get_text(), ".");
    EXPECT_EQ(items(combo("latLonCombo")),
              (std::vector<std::string>{"+/-D.nnn, +/-D.nnn", "D.nnn N/S, D.nnn E/W", "+/-D M.nnn, +/-D M.nnn",
                                        "D M.nnn N/S, D M.nnn E/W", "+/-D M S.nnn, +/-D M S.nnn",
                                        "D M S.nnn N/S, D M S.nnn E/W"}));
    // The ids of this box are the format numbers, counted from 0 in the order of the rows. The
    // last of the six rows is 5, as a later test stores it.
    EXPECT_EQ(combo("latLonCombo")->current_id().m_id, 1);
    EXPECT_EQ(items(combo("altCombo")), (std::vector<std::string>{"m", "cm", "mm", "km", "ft", "in", "mi"}));
    // The altitude box uses ids that are not row numbers: the locale starts with 300, and choosing
    // "ft" stores 310.
    EXPECT_EQ(combo("altCombo")->current_id().m_id, 300);
}

// The ±12:00 zones with daylight saving have no code the locale accepts.
TEST_F(LocalePage, OffersEveryZoneTheLocaleAcceptsAndShowsTheDefault) {
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    HVComboBoxQt* zones = combo("timezoneCombo");
    // Half-hour steps from +12 to -12 are 49 offsets. Each comes with and without daylight saving,
    // less the two at the ends that have no code, which makes 96, and Local Time in front makes
    // 97.
    ASSERT_EQ(zones->count(), 97);
    EXPECT_EQ(zones->itemText(0), QString("Local Time"));
    // The id is kept as text in the item's user data, so it is read back through HVId.
    EXPECT_EQ(HVId(zones->itemData(0, Qt::UserRole).toLine()).m_id, 90000);
    EXPECT_EQ(zones->itemText(1), QString("GMT+12 NODST"));
    EXPECT_EQ(zones->itemText(2), QString("GMT+11:30 NODST"));
    EXPECT_EQ(zones->itemText(96), QString("GMT-12 NODST"));
    EXPECT_EQ(zones->findText("GMT+12 DST"), -1);
    EXPECT_EQ(zones->findText("GMT-12 DST"), -1);
    EXPECT_EQ(zones->currentText(), QString("GMT+10 NODST"));
}

// The lines are compared as a whole with the expected file, so a key left out because its value
// had not changed would fail here.
TEST_F(LocalePage, OkWritesAllTenKeysEvenWhenNothingChanged) {
    EXPECT_EQ(run_dialog({press("Ok")}), HVErrC_ok);
    EXPECT_EQ(locale_lines(), golden("localepage_user.txt"));
}

TEST_F(LocalePage, OkTakesEveryFieldIntoTheLocale) {
    EXPECT_EQ(run_dialog({then_press(
                  [&] {
                      // The date style and the 24 hour clock are left alone here, as they work on
                      // the same patterns and have their own test below.
                      choose("weekStartCombo", "Saturday");
                      choose("timezoneCombo", "GMT-05:30 DST");
                      check("localCheckbox")->setChecked(true);
                      retype("currencyField", "GBP");
                      retype("numberField", "'");
                      retype("decimalField", ",");
                      choose("latLonCombo", "D M S.nnn N/S, D M S.nnn E/W");
                      choose("altCombo", "ft");
                  },
                  "Ok")}),
              HVErrC_ok);
    const HVLocale* locale = HVLocale::instance();
    EXPECT_EQ(locale->first_day(), 6);
    // The number fits twice the offset in seconds, moved by one for daylight saving: -05:30 is
    // -19800, doubled -39600, and DST makes it -39601. GMT+10 without DST is 72000 by the same
    // reckoning.
    EXPECT_EQ(locale->default_zone(), -39601);
    // The check box and this flag run opposite ways: ticking local names turns the default names
    // off.
    EXPECT_FALSE(locale->uses_default_names());
    EXPECT_EQ(locale->currency(), "GBP");
    EXPECT_EQ(locale->group_separator(), "'");
    EXPECT_EQ(locale->decimal_point(), ",");
    EXPECT_EQ(locale->lat_lon_format(), 5);
    EXPECT_EQ(locale->alt_units(), 310);
    // The locale in memory and the stored lines are checked apart, since Ok has to change both.
    EXPECT_TRUE(has_line("DateTimezone=-39601"));
    EXPECT_TRUE(has_line("LocaleCurrency=GBP"));
}

TEST_F(LocalePage, ASpaceAsTheGroupingIsStoredAsItsKeyAndShownAsASpace) {
    EXPECT_EQ(run_dialog({then_press([&] { retype("numberField", " "); }, "Ok")}), HVErrC_ok);
    // The store holds a word in place of the blank, and loading has to turn it back into a real
    // space.
    EXPECT_TRUE(has_line("LocaleGroupSep=#SPACE"));
    EXPECT_EQ(HVLocale::instance()->group_separator(), " ");
    // Another value is set first, so that the space seen after loading must come from the store
    // and cannot be left over from the dialog.
    HVLocale::instance()->set_group_separator("x");
    ASSERT_EQ(HVLocale::instance()->load_settings(), HVErrC_ok);
    // The first dialog has been run to its end, so a new one is opened to see what the page shows
    // for the loaded value.
    open_dialog();
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    EXPECT_EQ(field("numberField")->get_text(), " ");
}

TEST_F(LocalePage, AStyleThenTheTwentyFourHourClockKeepsBothPatterns) {
    // Starts from the 12 hour clock, so that ticking the box is a real change.
    HVLocale::instance()->set_24_hour_clock(false);
    EXPECT_EQ(run_dialog({then_press(
                  [&] {
                      // The style sets the day patterns and the check box the time patterns.
                      // Neither may undo the other when both are changed before a single Ok.
                      choose("dateCombo", "dd-mmm-yyyy");
                      check("hour24Checkbox")->setChecked(true);
                  },
                  "Ok")}),
              HVErrC_ok);
    const HVLocale* locale = HVLocale::instance();
    EXPECT_EQ(locale->day_format(false), "%d-%b-%Y");
    // With true the short form is given: the day without its year, and the time without its
    // seconds. Both forms must follow the choice made.
    EXPECT_EQ(locale->day_format(true), "%d-%b");
    EXPECT_EQ(locale->time_format(false), "%H:%M:%S %z");
    EXPECT_EQ(locale->time_format(true), "%H:%M %z");
    // The whole date pattern is put together from the weekday, the long day pattern and the long
    // time pattern.
    EXPECT_EQ(locale->date_format(), "%a %d-%b-%Y %H:%M:%S %z");
    EXPECT_TRUE(has_line("DateDayFormat=%d-%b-%Y"));
    EXPECT_TRUE(has_line("DateIs24Hours=1"));
}

TEST_F(LocalePage, ADayPatternInNoRowShowsTheFirstStyle) {
    // The pattern is written to the store and then loaded, as the page offers no row that would
    // produce it.
    store("DateDayFormat", "%d.%m.%Y");
    ASSERT_EQ(HVLocale::instance()->load_settings(), HVErrC_ok);
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    EXPECT_EQ(combo("dateCombo")->currentText(), QString("dd/mm/yy"));
}

TEST_F(LocalePage, LocalNamesAreShownOnceTheyAreAppliedAndThePageRefreshed) {
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    check("localCheckbox")->setChecked(true);
    // Ticking the box alone changes no names. They come from the locale, which learns of the
    // choice in apply_settings, and the page reads them again in update_display.
    EXPECT_EQ(combo("weekStartCombo")->itemText(0), QString("Sunday"));
    ASSERT_EQ(m_page->apply_settings(), HVErrC_ok);
    ASSERT_EQ(m_page->update_display(), HVErrC_ok);
    EXPECT_EQ(items(combo("weekStartCombo")), (std::vector<std::string>{"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                                                         "Donnerstag", "Freitag", "Samstag"}));
    // The selected day is still the second row: only the names have changed, not the order or the
    // choice.
    EXPECT_EQ(combo("weekStartCombo")->currentText(), QString("Montag"));
    EXPECT_TRUE(check("localCheckbox")->isChecked());
}

TEST_F(LocalePage, UseDefaultShowsTheSystemValuesAndCancelChangesNothing) {
    EXPECT_EQ(run_dialog({then_press(
                  [&] {
                      child<QPushButton>("defaultButton")->click();
                      // The button fills the page with the system's values and sets a state that
                      // the page keeps. The locale itself is not touched before Ok.
                      EXPECT_TRUE(m_page->shows_defaults());
                      EXPECT_EQ(combo("weekStartCombo")->currentText(), QString("Sunday"));
                      EXPECT_EQ(combo("dateCombo")->currentText(), QString("mm/dd/yy"));
                      EXPECT_FALSE(check("hour24Checkbox")->isChecked());
                      EXPECT_FALSE(check("localCheckbox")->isChecked());
                      EXPECT_EQ(combo("timezoneCombo")->currentText(), QString("Local Time"));
                      EXPECT_EQ(field("currencyField")->get_text(), "EUR");
                      EXPECT_EQ(field("numberField")->get_text(), ".");
                      EXPECT_EQ(field("decimalField")->get_text(), ",");
                      EXPECT_EQ(combo("latLonCombo")->current_id().m_id, 4);
                      EXPECT_EQ(combo("altCombo")->currentText(), QString("ft"));
                      // A refresh keeps showing them.
                      EXPECT_EQ(m_page->update_display(), HVErrC_ok);
                      EXPECT_EQ(field("currencyField")->get_text(), "EUR");
                  },
                  "Cancel")}),
              HVErrC_okCancel);
    const HVLocale* locale = HVLocale::instance();
    EXPECT_EQ(locale->first_day(), 1);
    EXPECT_EQ(locale->day_format(false), "%Y-%m-%d");
    EXPECT_TRUE(locale->is_24_hour_clock());
    EXPECT_EQ(locale->default_zone(), 72000);
    EXPECT_EQ(locale->currency(), "$");
    EXPECT_EQ(locale->alt_units(), 300);
    // After Cancel both the locale in memory and the store must be as they were, so no line has
    // been written.
    EXPECT_TRUE(locale_lines().empty());
}

TEST_F(LocalePage, UseDefaultThenOkStoresTheSystemValues) {
    // The defaults are taken through the same Ok as typed values, so all the keys are stored with
    // the system's values.
    EXPECT_EQ(run_dialog({then_press([&] { child<QPushButton>("defaultButton")->click(); }, "Ok")}), HVErrC_ok);
    EXPECT_EQ(locale_lines(), golden("localepage_system.txt"));
    const HVLocale* locale = HVLocale::instance();
    EXPECT_EQ(locale->first_day(), 0);
    EXPECT_EQ(locale->day_format(false), "%m/%d/%y");
    EXPECT_FALSE(locale->is_24_hour_clock());
    EXPECT_EQ(locale->decimal_point(), ",");
}

// Every key is still written after the failing one; the dialog shows the
// failure and stays open.
TEST_F(LocalePage, AFailingWriteIsShownAndTheOtherKeysAreStillWritten) {
    // The map gives the keys whose write fails, each with the status it answers. The other keys
    // are kept as in a working store.
    localetest::FailingStore failing({{"LocaleCurrency", HVErrC_FileCreate}});
    HVLocale::set_setting_store(&failing);
    RecordedDialogs shown;
    // Ok leaves the dialog open after a failure, so the step has to press Cancel as well, or the
    // modal run would not end. That is why the result is okCancel.
    EXPECT_EQ(run_dialog({[&](QWidget* modal) {
                  button(qobject_cast<HVSettingsQt*>(modal), "Ok")->click();
                  EXPECT_TRUE(modal->isVisible());
                  button(qobject_cast<HVSettingsQt*>(modal), "Cancel")->click();
              }}),
              HVErrC_okCancel);
    // The locale was given a pointer to a local object, so the pointer is taken back before that
    // object goes out of scope.
    HVLocale::set_setting_store(nullptr);
    // "written" counts the attempts, failed ones included, and "values" holds only what was kept.
    // Ten attempts without the currency among the values show that the failure did not stop the
    // rest.
    EXPECT_EQ(failing.written.size(), 10u);
    EXPECT_EQ(failing.values.count("LocaleCurrency"), 0u);
    EXPECT_EQ(failing.values.at("AltUnits"), "300");
    ASSERT_EQ(RecordedDialogs::shown().size(), 1u);
    EXPECT_EQ(RecordedDialogs::shown()[0].severity(), 2);
}

TEST_F(LocalePage, SavingAnswersTheFirstFailingWrite) {
    // Two keys fail with different codes, so that the status shows which of them is answered: that
    // of DateIs24Hours, the earlier write.
    localetest::FailingStore failing({{"DateIs24Hours", HVErrC_FileCreate}, {"AltUnits", HVErrC_FileRead}});
    HVLocale::set_setting_store(&failing);
    const int status = HVLocale::instance()->save_settings();
    HVLocale::set_setting_store(nullptr);
    EXPECT_EQ(status_severity(status), 2);
    // Only the last five digits of the two codes are compared, as the severity in the status is
    // checked on its own above.
    EXPECT_EQ(status % 100000, HVErrC_FileCreate % 100000);
    EXPECT_EQ(failing.written.size(), 10u);
    // Ten keys were tried and two failed, so eight were kept.
    EXPECT_EQ(failing.values.size(), 8u);
    // Clears the error details that the failing writes left behind, so that they do not reach a
    // later test.
    HVError::instance()->clear_details();
}

TEST_F(LocalePage, ADecimalPointThatIsEmptyOrTheGroupingIsRefused) {
    const struct {
        const char* decimal;
        const char* grouping;
    } cases[] = {{"", ","}, {",", ","}};
    for (const auto& c : cases) {
        // Each round ends its dialog, so the next one needs a new dialog before it can type into
        // the page.
        if (m_dialog == nullptr) open_dialog();
        // Declared inside the loop, so that each round counts its own messages and finds exactly
        // one.
        RecordedDialogs shown;
        EXPECT_EQ(run_dialog({[&](QWidget* modal) {
                      retype("decimalField", c.decimal);
                      retype("numberField", c.grouping);
                      // The currency is valid and changed too. It must still be "$" afterwards,
                      // which shows that the check comes before any field is taken over.
                      retype("currencyField", "GBP");
                      button(qobject_cast<HVSettingsQt*>(modal), "Ok")->click();
                      EXPECT_TRUE(modal->isVisible());
                      button(qobject_cast<HVSettingsQt*>(modal), "Cancel")->click();
                  }}),
                  HVErrC_okCancel)
            << c.decimal;
        ASSERT_EQ(RecordedDialogs::shown().size(), 1u) << c.decimal;
        EXPECT_EQ(RecordedDialogs::shown()[0].severity(), 2);
        EXPECT_EQ(RecordedDialogs::shown()[0].message(1),
                  "The decimal point must be given, and must differ from the number grouping.");
        EXPECT_EQ(HVLocale::instance()->decimal_point(), ".");
        EXPECT_EQ(HVLocale::instance()->currency(), "$");
        EXPECT_TRUE(locale_lines().empty());
    }
}

TEST_F(LocalePage, DumpsItsHeadingThenItsBase) {
    std::ostringstream out;
    m_page->dump(out, 0);
    const std::string text = out.str();
    // rfind with position 0 can match only at the very start, so the heading must be the first
    // thing written.
    EXPECT_EQ(text.rfind("HVLocaleQt", 0), 0u) << text;
    const size_t base = text.find("Base Class");
    ASSERT_NE(base, std::string::npos) << text;
    // The search goes on from "Base Class", so the base's name has to stand after that heading and
    // not just somewhere in the text.
    EXPECT_NE(text.find("HVSettingsFormQt", base), std::string::npos) << text;
}
