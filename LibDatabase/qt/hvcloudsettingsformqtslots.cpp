#include "LibDatabase/qt/hvcloudsettingsformqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/hvdetailsqt.h"
#include "LibGui/qt/hvlineeditqt.h"
#include "LibGui/qt/hvslotqt.h"
#include "LibGui/qt/hvtavrenloadqt.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

const int kDriveMode = 2;
const int kShareMode = 3;
const int kAppleMode = 1;

}  // namespace

void HVCloudSettingsFormQt::info_pressed() {
    if (!m_database) return;
    const int status = HVDetailsQt::open("Cloud Merge Information", m_database->cloud_report(), false, true,
                                         HVSlotQt(nullptr, std::string()), false, settings_parent());
    display_error_status(status, 2);
}

void HVCloudSettingsFormQt::cloud_share_toggled() { display_error_status(apply_settings(), 2); }

// The wizard installs the chosen file through the window, never over the
// loaded one; what came of it is shown.
void HVCloudSettingsFormQt::open_load_wizard(int mode) {
    if (!m_database) return;
    display_error_status(HVTavrenLoadQt::open(m_window, m_database->file_name(), mode, this), 2);
}

void HVCloudSettingsFormQt::icloud_browse() { open_load_wizard(kAppleMode); }

void HVCloudSettingsFormQt::google_browse() { open_load_wizard(kDriveMode); }

void HVCloudSettingsFormQt::share_browse() { open_load_wizard(kShareMode); }

void HVCloudSettingsFormQt::google_init() {
    Client& drive = client();
    const bool signedIn = drive.has_access_token();
    if (display_error_status(drive.sign_in(!signedIn), 2) >= 2) return;
    {
        const QSignalBlocker blocker(m_googleCheck);
        m_googleCheck->setChecked(!signedIn);
    }
    if (display_error_status(apply_settings(), 2) >= 2) return;
    display_error_status(update_display(), 2);
}

void HVCloudSettingsFormQt::do_update_display() { display_error_status(update_display(), 2); }

// Only a name the user typed is stored; clearing the field stores an empty
// name, from which the next reading makes up a new one.
void HVCloudSettingsFormQt::device_edited() {
    if (!m_deviceField->isModified()) return;
    m_deviceField->setModified(false);
    display_error_status(HVParam::instance()->set_system_value("Hostname", m_deviceField->get_text()), 2);
}
