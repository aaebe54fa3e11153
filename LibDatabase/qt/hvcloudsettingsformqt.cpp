// The cloud tab of the settings: sharing through a folder or the cloud drive,
// sign-in, and this device's name.
#include "LibDatabase/qt/hvcloudsettingsformqt.h"

#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/email/hvurlopener.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/dialog/hvtavrenloadqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The load wizard's modes.
const int kDriveMode = 2;
const int kShareMode = 3;
const int kAppleMode = 1;

// These letters are the link types given to find, link_external and remove_external_dbs. They tell
// the drive's link from the shared folder's, so the two must differ.
const char kDrive = 'g';
const char kShare = 'l';
const char* const kShareTip = "Save the application to iCloud to backup and share between devices.";

// Each function looks its service up when it is called, not when the client is built, so building
// the client does not touch the services.
HVCloudSettingsFormQt::Client program_client() {
    HVCloudSettingsFormQt::Client client;
    client.has_client_credentials = [] { return HVGoogleService::instance()->has_client_credentials(); };
    client.has_access_token = [] { return HVGoogleService::instance()->has_access_token(); };
    client.sign_in = [](bool on) { return HVGoogleService::instance()->sign_in(on); };
    client.drive_service = []() -> HVCloudService* { return HVGCloudService::instance(); };
    client.share_service = []() -> HVCloudService* { return HVLocalService::instance(); };
    return client;
}

// The maker's privacy page beside the about data's web address.
QString privacy_address() { return QString::fromStdString(HVApplication::instance()->web() + "/privacy"); }

// Looks the text up under the page's class name as the translation context, and gives the text
// itself back when there is no translation.
QString tr_page(const char* text) { return QCoreApplication::translate("HVCloudSettingsFormQt", text); }

// Used when the page shows the current state rather than the user's wish. Without the blocker, a
// change of a sharing box would emit toggled, run cloud_share_toggled and so create or remove
// links during a mere refresh. The blocker restores the box's signals when the function returns.
void set_checked_quietly(QCheckBox* box, bool on) {
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

// A check box at the left, a gap, and the buttons one above the other at
// the right.
QCheckBox* fill_group(QGroupBox* group, const char* checkName, std::initializer_list<QPushButton*> buttons) {
    // Giving the group as parent installs the row as its layout. A widget holds one layout, so
    // this may run once per group.
    auto* row = new QHBoxLayout(group);
    auto* check = new QCheckBox(group);
    check->setObjectName(checkName);
    row->addWidget(check);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout();
    for (QPushButton* button : buttons) column->addWidget(button);
    row->addLayout(column);
    return check;
}

}  // namespace

HVCloudSettingsFormQt::HVCloudSettingsFormQt(QWidget* parent)
    : HVSettingsFormQt(parent), m_database(nullptr), m_window(nullptr) {
    build_widgets();
    build_texts();
    connect_widgets();
}

HVCloudSettingsFormQt::~HVCloudSettingsFormQt() = default;

// One client is shared by all pages and is built at the first call. The methods fetch it anew each
// time, so a page that is already open also uses a client installed later.
HVCloudSettingsFormQt::Client& HVCloudSettingsFormQt::client() {
    static Client installed = program_client();
    return installed;
}

void HVCloudSettingsFormQt::set_client(const Client& given) {
    // Only sign_in is tested to tell an empty client from a real one. A client that sets it must
    // set the other four functions too, since calling an empty std::function throws.
    client() = given.sign_in ? given : program_client();
}

QGroupBox* HVCloudSettingsFormQt::new_group(const char* name) {
    auto* group = new QGroupBox(this);
    group->setObjectName(name);
    // Groups appear on the page in the order they are created. The page's own layout must exist by
    // now, which build_widgets sees to by making it first.
    layout()->addWidget(group);
    return group;
}

QPushButton* HVCloudSettingsFormQt::new_group_button(QGroupBox* group, const char* name) {
    auto* button = new QPushButton(group);
    button->setObjectName(name);
    return button;
}

void HVCloudSettingsFormQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVCloudSettingsFormQt");
    resize(400, 489);
    // Made with the page as parent, so that it becomes what layout() returns; new_group relies on
    // that for every group below.
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    m_iCloudGroup = new_group("iCloudGroup");
    // The buttons are created before fill_group, which takes them as a list and places them from
    // top to bottom in that order.
    m_iCloudBrowse = new_group_button(m_iCloudGroup, "iCloudBrowse");
    m_icloudCheck = fill_group(m_iCloudGroup, "icloudCheck", {m_iCloudBrowse});
    m_googleGroup = new_group("googleGroup");
    m_googleGroup->setMinimumHeight(100);
    m_googleInit = new_group_button(m_googleGroup, "googleInit");
    m_googleBrowse = new_group_button(m_googleGroup, "googleBrowse");
    m_googleCheck = fill_group(m_googleGroup, "googleCheck", {m_googleInit, m_googleBrowse});
    m_cloudShareGroup = new_group("cloudShareGroup");
    m_shareBrowse = new_group_button(m_cloudShareGroup, "shareBrowse");
    m_shareCheck = fill_group(m_cloudShareGroup, "shareCheck", {m_shareBrowse});
    m_infoGroup = new_group("infoGroup");
    m_infoButton = new_group_button(m_infoGroup, "infoButton");
    m_cloudAutoCheck = fill_group(m_infoGroup, "cloudAutoCheck", {m_infoButton});
    m_hostGroup = new_group("hostGroup");
    auto* hostRow = new QHBoxLayout(m_hostGroup);
    hostRow->setSpacing(10);
    hostRow->setContentsMargins(0, 0, 0, 0);
    m_deviceLabel = new QLabel(m_hostGroup);
    m_deviceLabel->setObjectName("deviceLabel");
    hostRow->addWidget(m_deviceLabel);
    m_deviceField = new HVLineEditQt(m_hostGroup);
    m_deviceField->setObjectName("deviceField");
    hostRow->addWidget(m_deviceField);
    m_privacyLabel = new QLabel(this);
    m_privacyLabel->setObjectName("privacyLabel");
    m_privacyLabel->setTextFormat(Qt::RichText);
    // The link goes through the program's one URL function, never the label's own.
    m_privacyLabel->setOpenExternalLinks(false);
    // Setting the flags replaces the label's defaults, so both ways of following the link are
    // named along with text selection.
    m_privacyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                            Qt::LinksAccessibleByKeyboard);
    layout->addWidget(m_privacyLabel);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void HVCloudSettingsFormQt::build_texts() {
    setWindowTitle(tr_page("Form"));
    // Its tab shows an icon only: this is what a screen reader calls it.
    setAccessibleName(tr_page("Cloud Sharing"));
    m_iCloudGroup->setTitle(tr_page("iCloud"));
    m_icloudCheck->setText(tr_page("Save to iCloud"));
    m_icloudCheck->setToolTip(tr_page(kShareTip));
    m_iCloudBrowse->setText(tr_page("Select File"));
    m_googleGroup->setTitle(tr_page("Google Drive"));
    m_googleCheck->setText(tr_page("Save to Google Drive"));
    m_googleInit->setText(tr_page("Sign In"));
    m_googleBrowse->setText(tr_page("Select File"));
    m_cloudShareGroup->setTitle(tr_page("Cloud Share"));
    m_shareCheck->setText(tr_page("Save to Cloud Share"));
    m_shareCheck->setToolTip(tr_page(kShareTip));
    m_shareBrowse->setText(tr_page("Select File"));
    m_infoGroup->setTitle(tr_page("Cloud Information"));
    m_cloudAutoCheck->setText(tr_page("Automatic Save"));
    m_cloudAutoCheck->setToolTip(tr_page("If automatic, save to iCloud automatically, if manual you decide when "
                                         "to save to cloud (to use less data)"));
    m_infoButton->setText(tr_page("Info"));
    m_infoButton->setToolTip(tr_page("Show details of the last time we synced with the cloud."));
    m_hostGroup->setTitle(tr_page("Host Information"));
    m_deviceLabel->setText(tr_page("Device Name"));
    // The address is escaped because it stands inside a quoted attribute. Both values go in with a
    // single arg call: with two chained calls, a percent sequence such as "%2F" in the address
    // could be taken for the second marker.
    m_privacyLabel->setText(
        QString("<a href=\"%1\">%2</a>").arg(privacy_address().toHtmlEscaped(), tr_page("Privacy Policy")));
}

void HVCloudSettingsFormQt::connect_widgets() {
    connect(m_infoButton, &QPushButton::clicked, this, &HVCloudSettingsFormQt::info_pressed);
    // toggled also fires when code changes a box, unlike clicked. Code that sets one of these
    // boxes must therefore block its signals, as set_checked_quietly and google_init do, unless
    // the links are meant to be applied at once.
    for (QCheckBox* box : {m_icloudCheck, m_googleCheck, m_shareCheck})
        connect(box, &QCheckBox::toggled, this, &HVCloudSettingsFormQt::cloud_share_toggled);
    connect(m_googleInit, &QPushButton::clicked, this, &HVCloudSettingsFormQt::google_init);
    connect(m_googleBrowse, &QPushButton::clicked, this, &HVCloudSettingsFormQt::google_browse);
    connect(m_iCloudBrowse, &QPushButton::clicked, this, &HVCloudSettingsFormQt::icloud_browse);
    connect(m_shareBrowse, &QPushButton::clicked, this, &HVCloudSettingsFormQt::share_browse);
    // An approval can arrive apart from a press of the sign-in button, so the page refreshes
    // itself on the signal too. This listens to the program's own service even when another client
    // is installed.
    connect(HVGoogleService::instance(), &HVGoogleService::service_approved, this,
            &HVCloudSettingsFormQt::do_update_display);
    // Stored once the editing is finished: every partial name would become
    // this device's name in the shared index for a pass.
    connect(m_deviceField, &QLineEdit::editingFinished, this, &HVCloudSettingsFormQt::device_edited);
    // The address is worked out again at the click, and the link text that the signal carries is
    // ignored.
    connect(m_privacyLabel, &QLabel::linkActivated, this, [] { HVUrlOpener::open(QUrl(privacy_address())); });
}

std::ostream& HVCloudSettingsFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCloudSettingsFormQt", &out, indent);
    d.write_line("Base Class");
    return HVSettingsFormQt::dump(out, indent + 1);
}

// Only stores the pointers, which the page does not own; the widgets show the new database after
// the next update_display. A null database is allowed: both groups then show as not linked, and
// applying settings does nothing.
int HVCloudSettingsFormQt::set_context(HVDatabase* database, HVDBManagerQt* window) {
    m_database = database;
    m_window = window;
    return HVErrC_ok;
}

bool HVCloudSettingsFormQt::lists_several_files(HVCloudService* service) {
    // With a single file there is nothing to choose between, so the button needs at least two.
    return service != nullptr && service->file_names().size() > 1;
}

// Leaves automatic untouched when there is no link or the group is hidden, so the caller's
// starting value stands.
void HVCloudSettingsFormQt::update_drive_group(bool& automatic) {
    Client& drive = client();
    const bool credentials = drive.has_client_credentials();
    m_googleGroup->setVisible(credentials);
    if (!credentials) return;
    const HVExternalDB* link = m_database ? m_database->linked()->find(kDrive) : nullptr;
    if (drive.has_access_token()) {
        m_googleInit->setText(tr_page("Sign Out"));
        m_googleBrowse->setEnabled(lists_several_files(drive.drive_service()));
        m_googleCheck->setEnabled(true);
    } else {
        m_googleInit->setText(tr_page("Sign In"));
        m_googleBrowse->setEnabled(false);
        // When signed out, the box stays usable only while a link exists, so that the user can
        // still remove the link but cannot create one.
        m_googleCheck->setEnabled(link != nullptr);
    }
    set_checked_quietly(m_googleCheck, link != nullptr);
    if (link) automatic = !link->is_manual();
}

void HVCloudSettingsFormQt::update_share_group(bool& automatic) {
    m_cloudShareGroup->show();
    const HVExternalDB* link = m_database ? m_database->linked()->find(kShare) : nullptr;
    set_checked_quietly(m_shareCheck, link != nullptr);
    // This runs after the drive's group, so the share's setting wins when both links exist. If the
    // drive's link is manual and the share's is not, automatic goes from true to false and back to
    // true, and the box ends up ticked.
    if (link) automatic = !link->is_manual();
    m_shareBrowse->setEnabled(lists_several_files(client().share_service()));
}

int HVCloudSettingsFormQt::update_display() {
    m_iCloudGroup->hide();
    // With no link at all the box is shown ticked, so a first link is made automatic unless the
    // user clears it.
    bool automatic = true;
    update_drive_group(automatic);
    update_share_group(automatic);
    set_checked_quietly(m_cloudAutoCheck, automatic);
    m_deviceField->set_text(HVApplication::instance()->host_name(), true, true);
    return HVErrC_ok;
}

// Mode 1 is chosen only when the place already has files and this database has no content; every
// other case gives 2. For example, two files and an empty database give 1, while the same files
// and a database with records give 2, as does a null service. The database must not be null, which
// apply_settings has checked.
int HVCloudSettingsFormQt::choose_first_sync_mode(HVCloudService* service) const {
    const bool filesThere = service != nullptr && !service->file_names().empty();
    return filesThere && !m_database->has_content() ? 1 : 2;
}

// Brings one link in line with its box and can be repeated without harm: a wanted link that exists
// only has its manual flag set again. The first sync mode matters solely when the link is created,
// so an existing link does not go through that choice again.
int HVCloudSettingsFormQt::apply_link(char type, bool wanted, HVCloudService* service, bool automatic) {
    HVExternalDB* link = m_database->linked()->find(type);
    if (!wanted) {
        // Removing nothing would still mark the file changed.
        if (link) m_database->linked()->remove_external_dbs(type);
        return HVErrC_ok;
    }
    if (!link) {
        const int mode = choose_first_sync_mode(service);
        if (is_error(m_database->linked()->link_external(type, file_name_part(m_database->file_name()), mode, &link)))
            return trace_error(HV_LOCATION);
    }
    // The flag is the reverse of the box: ticked automatic means not manual. The link is tested
    // again because it may have come from link_external just above.
    if (link) link->set_manual(!automatic);
    return HVErrC_ok;
}

// Applies the drive first, then the share, then the device name, and stops at the first error, so
// a failure at the drive leaves the share's link and the name as they were. Both links get the
// same automatic setting. Without a database it succeeds and changes nothing, which lets
// google_init carry on.
int HVCloudSettingsFormQt::apply_settings() {
    if (!m_database) return HVErrC_ok;
    const bool automatic = m_cloudAutoCheck->isChecked();
    Client& places = client();
    // While the drive's group is hidden its box says nothing: the drive's
    // link is left as it is.
    if (places.has_client_credentials() &&
        is_error(apply_link(kDrive, m_googleCheck->isChecked(), places.drive_service(), automatic)))
        return trace_error(HV_LOCATION);
    if (is_error(apply_link(kShare, m_shareCheck->isChecked(), places.share_service(), automatic)))
        return trace_error(HV_LOCATION);
    // Stores a name still being typed, for which editingFinished has not yet fired.
    device_edited();
    return HVErrC_ok;
}

void HVCloudSettingsFormQt::info_pressed() {
    if (!m_database) return;
    const int status = HVDetailsQt::open("Cloud Merge Information", m_database->linked()->report(), false, true,
                                         HVSlotQt(nullptr, std::string()), false, settings_parent());
    display_error_status(status, 2);
}

// A slot has no caller to take its status, so the outcome is shown here.
void HVCloudSettingsFormQt::cloud_share_toggled() { display_error_status(apply_settings(), 2); }

// The wizard installs the chosen file through the window, never over the
// loaded one; what came of it is shown.
void HVCloudSettingsFormQt::open_load_wizard(int mode) {
    // The database is needed for its file name, which the wizard is given along with the mode.
    if (!m_database) return;
    display_error_status(HVTavrenLoadQt::open(m_window, m_database->file_name(), mode, this), 2);
}

void HVCloudSettingsFormQt::icloud_browse() { open_load_wizard(kAppleMode); }

void HVCloudSettingsFormQt::google_browse() { open_load_wizard(kDriveMode); }

void HVCloudSettingsFormQt::share_browse() { open_load_wizard(kShareMode); }

// One button signs in or out, depending on the token at the moment of the press. Signed in:
// sign_in(false), the box is cleared, apply_settings removes the drive's link, and update_display
// turns the label to "Sign In". Signed out, the same steps run the other way and create a link. A
// status of level 2 or above ends the sequence at that step.
void HVCloudSettingsFormQt::google_init() {
    Client& drive = client();
    const bool signedIn = drive.has_access_token();
    if (display_error_status(drive.sign_in(!signedIn), 2) >= 2) return;
    {
        // Blocked because apply_settings is called explicitly below, where its status decides
        // whether to go on; the toggled signal would run it an extra time. The inner scope ends
        // the block before that call.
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
    // editingFinished also fires when the field merely loses the focus. Without this test the host
    // name that update_display put there would be stored as if the user had chosen it.
    if (!m_deviceField->isModified()) return;
    // Cleared before storing, so that one edit is stored once even though both the signal and
    // apply_settings lead here.
    m_deviceField->setModified(false);
    display_error_status(HVParam::instance()->set_system_value("Hostname", m_deviceField->get_text()), 2);
}
