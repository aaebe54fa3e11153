// The tool-bar button that shows how the database stands with its linked copies and pushes it.
#include "LibDatabase/qt/hvcloudbuttonqt.h"

#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"

namespace {

// The combined states of the linked copies.
const int kInit = 0;
const int kUnavailable = 1;
const int kDownload = 2;
const int kUpload = 3;

// The ":/" prefix reads the picture from the resources built into the program: "CloudUp" becomes
// ":/LibGui/images/32/CloudUp.png".
QIcon cloud_icon(const char* name) {
    return QIcon(QString(":/LibGui/images/32/%1.png").arg(QLatin1String(name)));
}

}  // namespace

HVCloudButtonQt::HVCloudButtonQt(HVDBManagerQt* window, QWidget* parent)
    : QPushButton(parent), m_window(window), m_cloudOK(cloud_icon("CloudOK")), m_cloudPush(cloud_icon("CloudPush")),
      m_cloudUp(cloud_icon("CloudUp")), m_cloudDown(cloud_icon("CloudDown")), m_cloudInit(cloud_icon("CloudInit")),
      m_cloudOff(cloud_icon("CloudOff")) {
    connect(this, &QPushButton::clicked, this, &HVCloudButtonQt::push);
    // The window may be null: update_state and push then return at once, and the button keeps the
    // icon set below.
    if (m_window) connect(m_window, &HVDBManagerQt::push_state_changed, this, &HVCloudButtonQt::update_state);
    connect(HVGoogleService::instance(), &HVGoogleService::state_changed, this, &HVCloudButtonQt::update_state);
    setIconSize(QSize(24, 24));
    setFixedSize(QSize(28, 28));
    setIcon(m_cloudOK);
    setFlat(true);
    setAccessibleName("Save and push to the cloud");
    update_state();
}

HVCloudButtonQt::~HVCloudButtonQt() = default;

std::ostream& HVCloudButtonQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCloudButtonQt", &out, indent);
    return d.flush();
}

// Needs a window, because the default branch asks it; update_state has tested for one before
// calling this. A state outside the four constants, say 4, falls to that branch, where needs_push
// picks the picture.
const QIcon& HVCloudButtonQt::icon_for_state(int state) const {
    switch (state) {
        case kUnavailable: return m_cloudOff;
        case kInit: return m_cloudInit;
        case kUpload: return m_cloudUp;
        case kDownload: return m_cloudDown;
        default: return m_window->needs_push() ? m_cloudPush : m_cloudOK;
    }
}

void HVCloudButtonQt::update_state() {
    if (!m_window) return;
    HVDatabase* db = m_window->database();
    if (!db || !m_window->has_external()) {
        hide();
        return;
    }
    show();
    setIcon(icon_for_state(db->external_sync_state()));
}

// Acts only in the state kDownload; push has already checked the window and the database. pull_all
// gets the change flag negated: true when nothing has changed here since the full write, false
// otherwise. The window is asked to update afterwards because the pull may have altered the
// records it shows.
int HVCloudButtonQt::pull_before_push() {
    HVDatabase* db = m_window->database();
    if (db->external_sync_state() != kDownload) return HVErrC_ok;
    if (is_error(db->linked()->pull_all(!db->changes()->changed_since_full_write()))) return trace_error(HV_LOCATION);
    m_window->request_update();
    return HVErrC_ok;
}

void HVCloudButtonQt::push() {
    if (!m_window || !m_window->database()) return;
    if (m_window->database()->external_sync_state() == kUnavailable) {
        HVMessageBoxQt::show_message("Push to Cloud", "Cloud service not available.", this);
    } else {
        int status = pull_before_push();
        // A failed pull skips the save, so a newer copy that was not merged is not written over.
        if (!is_error(status)) status = m_window->save_and_push();
        if (is_error(status)) status = trace_error(HV_LOCATION);
        // A status shown at level 3 or above ends here with the icon as it was; anything milder
        // still refreshes it.
        if (display_error_status(status, 3) >= 3) return;
    }
    update_state();
}
