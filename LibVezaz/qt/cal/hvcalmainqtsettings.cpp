// The calorie main window's settings dialog and what follows a change of its
// calorie settings.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/qt/hvdbsettingsformqt.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/qt/hvlocaleqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdcalsettingsqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <cctype>
#include <memory>

namespace {

const char* const kExternalKey = "ExtDB";
const char* const kPeriodKey = "DayMealPeriod";

struct CalSetting {
    const char* key;
    const char* label;
    int type;
};
const CalSetting kCalSettings[] = {
    {"EditTransferredFood", "Edit foods when brought from food database", 2},
    {"WebSearch", "Default URL for web search.", 1},
    {kExternalKey, "External Database (CSV file) instead of NUTTAB", 8},
    {"ShowDetails", "Show details after one off food/exercise", 2},
    {kPeriodKey, "Time between 'day so far' reminders", 1},
};

// The food file named when the settings dialog last opened.
std::string& food_file_at_opening() {
    static std::string path;
    return path;
}

std::string setting(const char* key) { return HVParam::instance()->system_value(key, ""); }

}  // namespace

void HVCalMainQt::preferences_selected() {
    show_step(
        [this] {
            food_file_at_opening() = setting(kExternalKey);
            const std::string period = m_vezaz->cal_mgr()->day_period().to_clock_text(true);
            if (is_error(HVParam::instance()->set_system_value(kPeriodKey, period))) return trace_error(HV_LOCATION);
            // Owned here until it runs: the dialog deletes itself once shown.
            std::unique_ptr<HVSettingsQt> settings(new HVSettingsQt(this));
            settings->add_form(new HVDCalSettingsQt(m_vezaz, this), ":/LibGui/images/32/Home.png");
            settings->add_form(new HVLocaleQt(settings.get()), ":/LibGui/images/32/Clock.png");
            settings->add_notify_settings(notify_list());
            if (is_error(HVDBSettingsFormQt::add_pages(settings.get(), m_vezaz, this, true)))
                return trace_error(HV_LOCATION);
            settings->set_help_page("cal_settings.html");
            for (const CalSetting& item : kCalSettings) settings->add_setting(item.key, item.label, item.type);
            connect(settings.get(), &HVDialogQt::finished_closing, this, &HVCalMainQt::settings_changed);
            return settings.release()->show_settings(1);
        },
        HV_LOCATION);
}

// Ok and Cancel both end here.
void HVCalMainQt::settings_changed() {
    const std::string foodFile = setting(kExternalKey);
    if (!foodFile.empty() && foodFile != food_file_at_opening() &&
        show_step([this, &foodFile] { return load_food_file(foodFile); }, HV_LOCATION) >= 2)
        return;
    read_day_period();
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

// A running load would ignore a new one: the file waits for it to end.
int HVCalMainQt::load_food_file(const std::string& path) {
    if (is_error(platform_file_register("ExternalBookmark", path))) return trace_error(HV_LOCATION);
    HVNuttab* table = HVNuttab::instance();
    if (table->loader_running()) {
        impl->m_loadPending = true;
        impl->m_pendingFile = path;
        impl->m_loaderPoll.start();
        return HVErrC_ok;
    }
    // The ids of the table's foods name nothing once it reloads.
    impl->m_selectedFoodDB.clear();
    if (is_error(table->start_load(*m_vezaz, path))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVCalMainQt::start_pending_load() {
    impl->m_loadPending = false;
    impl->m_selectedFoodDB.clear();
    show_step([this] { return HVNuttab::instance()->start_load(*m_vezaz, impl->m_pendingFile); }, HV_LOCATION);
}

// A text that is no duration, or a negative one, keeps the period as it was.
void HVCalMainQt::read_day_period() {
    const std::string text = setting(kPeriodKey);
    const size_t start = text.find_first_not_of(' ');
    HVDuration period;
    // The reader is lenient: a word or a minus sign in front would read as a time.
    if (start == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[start])) ||
        !period.parse_user_text(text, 0) || period.to_seconds() < 0)
        return;
    m_vezaz->cal_mgr()->set_day_period(period);
}
