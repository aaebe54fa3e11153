#ifndef LOCALEPAGETESTSUPPORT_H
#define LOCALEPAGETESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamsettingstore.h"
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvsettingstore.h"
#include "LibDate/qt/hvlocaleqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/settingsdialogtestsupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace localetest {

// A store whose writes of some keys fail with a warning of the code given for
// each; it keeps every other write.
class FailingStore : public HVSettingStore {
public:
    explicit FailingStore(std::map<std::string, int> failing) : m_failing(std::move(failing)) {}
    std::string setting(const std::string& key) const override {
        auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    int set_setting(const std::string& key, const std::string& value) override {
        written.push_back(key);
        auto failing = m_failing.find(key);
        if (failing != m_failing.end()) return report_warning(failing->second, HV_LOCATION, "%s", "Could not write");
        values[key] = value;
        return HVErrC_ok;
    }
    std::vector<std::string> written;
    std::map<std::string, std::string> values;

private:
    std::map<std::string, int> m_failing;
};

// A system of its own, so that "Use Default" has values to tell apart from the
// user's: month first, 12-hour clock, Sunday first, comma decimals, feet.
inline void set_system(HVFixedLocaleSource& system) {
    system.set_short_date_format("M/d/yy");
    system.set_short_time_format("h:mm AP");
    system.set_first_day_of_week(7);
    system.set_currency_symbol("EUR");
    system.set_group_separator(".");
    system.set_decimal_point(",");
    system.set_metric_system(false);
    system.set_weekday_names({"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
                             {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"});
}

// The locale page in a real settings dialog, the locale made from a fixed
// system and saved into the test's own configuration file.
class LocalePageTest : public hvguitest::SettingsDialogTest {
protected:
    LocalePageTest() {
        set_system(m_system);
        HVLocale::set_source(&m_system);
        HVLocale::set_setting_store(HVParamSettingStore::shared());
        HVLocale::replace_instance(new HVLocale());
        set_user_values(*HVLocale::instance());
        open_dialog();
    }
    ~LocalePageTest() override {
        delete m_dialog;
        HVLocale::release_instance();
        HVLocale::set_setting_store(nullptr);
        HVLocale::set_source(nullptr);
    }
    // The user's own values, none of them the system's.
    static void set_user_values(HVLocale& locale) {
        locale.set_first_day(1);
        locale.set_date_style(7);
        locale.set_24_hour_clock(true);
        locale.set_uses_default_names(true);
        locale.set_default_zone(72000);
        locale.set_currency("$");
        locale.set_group_separator(",");
        locale.set_decimal_point(".");
        locale.set_lat_lon_format(1);
        locale.set_alt_units(300);
    }
    void open_dialog() {
        m_dialog = new HVSettingsQt(nullptr);
        m_page = new HVLocaleQt(m_dialog);
        EXPECT_EQ(m_dialog->add_form(m_page, ":/LibGui/images/32/Clock.png"), HVErrC_ok);
    }
    // Runs the dialog with the answers; the dialog closes (and deletes) itself.
    int run_dialog(std::vector<hvguitest::ModalAnswerer::Answer> answers) {
        const int result = run(m_dialog, std::move(answers));
        m_dialog = nullptr;
        m_page = nullptr;
        return result;
    }
    template <class T>
    T* child(const char* name) const {
        T* found = m_page->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HVComboBoxQt* combo(const char* name) const { return child<HVComboBoxQt>(name); }
    HVLineEditQt* field(const char* name) const { return child<HVLineEditQt>(name); }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(name); }
    // Types the text into the field in place of what it holds, as the user does.
    void retype(const char* name, const QString& text) const {
        HVLineEditQt* edit = field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The user chooses the entry with that text.
    void choose(const char* name, const QString& text) const {
        HVComboBoxQt* box = combo(name);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    static hvguitest::ModalAnswerer::Answer then_press(std::function<void()> before, const char* text) {
        return [before, text](QWidget* modal) {
            before();
            button(qobject_cast<HVSettingsQt*>(modal), text)->click();
        };
    }
    // The configuration lines of the ten locale keys, in file order.
    std::vector<std::string> locale_lines() const {
        static const char* const keys[] = {"DateFirstDay",   "DateDayFormat",  "DateIs24Hours", "DateDefaultLocale",
                                           "DateTimezone",   "LocaleCurrency", "LocaleGroupSep", "LocaleDecimal",
                                           "LatLonFormat",   "AltUnits"};
        std::vector<std::string> lines;
        for (const std::string& line : file_lines())
            for (const char* key : keys)
                if (line.rfind(std::string("System=") + key + "=", 0) == 0) lines.push_back(line);
        return lines;
    }

    HVFixedLocaleSource m_system;
    HVSettingsQt* m_dialog = nullptr;
    HVLocaleQt* m_page = nullptr;
};

}  // namespace localetest

#endif
