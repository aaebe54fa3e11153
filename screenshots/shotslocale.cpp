// The picture of the Preferences on the page of regional settings.
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/qt/hvlocaleqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <memory>

namespace hvshots {

// Builds a settings dialog with one plain setting and the regional page, and saves a picture of it
// with that page in front. The first grab serves to get the dialog up and to learn whether that
// worked; its picture is dropped. Only then is the page selected, the pending events handled and
// the dialog grabbed again for the file.
bool draw_locale(const std::string& folder) {
    std::unique_ptr<HVSettingsQt> settings(new HVSettingsQt(nullptr));
    settings->set_delete_on_close(false);
    if (is_error(HVParam::instance()->set_system_value("DisplayName", "Anna Berg"))) return false;
    settings->add_setting("DisplayName", "Your_Name", 0);
    auto* page = new HVLocaleQt(settings.get());
    if (is_error(settings->add_form(page, ":/LibGui/images/32/Clock.png"))) return false;
    settings->resize(420, 500);
    QPixmap picture;
    if (!grab_dialog(settings.get(), picture)) return false;
    settings->tab_widget()->setCurrentWidget(page);
    QCoreApplication::processEvents();
    return save_picture(settings->grab(), folder, "preferences-locale.png");
}

}  // namespace hvshots
