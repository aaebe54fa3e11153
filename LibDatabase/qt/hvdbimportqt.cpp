// The import page: a database file from elsewhere opened as a copy, then
// replacing or merged into the open data.
#include "LibDatabase/qt/hvdbimportqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvsetcursorqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QRect>

namespace {

const char* const kKindText =
    "Choose one of the following:\n"
    "- Open - Load the import file into the app directory and open it in a new window.\n"
    "- Replace - Replace your current data with the import file.\n"
    "- Merge - Merge the import file into this database.";

// A database file is read whole; anything larger is not one of ours.
const size_t kMaxImportBytes = size_t(1) << 30;

// The file's lines, each ended by "\n" (files written on Windows included).
std::string as_lines(const std::string& raw) {
    std::string text;
    text.reserve(raw.size() + 1);
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace

HVDBImportQt::HVDBImportQt(HVDatabase* database, HVDBManagerQt* window)
    : HVWidgetQt(window), m_database(database), m_window(window), m_askType(false), m_autoType(false),
      m_chosen(false) {
    setAttribute(Qt::WA_DeleteOnClose);
    set_up_page();
}

HVDBImportQt::~HVDBImportQt() = default;

void HVDBImportQt::set_up_page() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("HVDBImportQt"));
    resize(400, 595);
    setWindowTitle(QCoreApplication::translate("HVDBImportQt", "Form"));
}

std::ostream& HVDBImportQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBImportQt", &out, indent);
    d.add("m_targetFile", m_targetFile);
    d.add("m_title", m_title);
    d.add("m_filter", m_filter);
    d.add("m_importFile", m_importFile);
    d.add("m_askType", m_askType ? "1" : "0");
    d.add("m_autoType", m_autoType ? "1" : "0");
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDBImportQt::start(HVDatabase* database, const std::string& title, const std::string& filter,
                        const std::string& targetFile, bool askType, bool autoType, HVDBManagerQt* window,
                        const HVSlotQt& completeTarget, const HVSlotQt& failedTarget,
                        const HVSlotQt& cancelledTarget) {
    auto* wizard = new HVDBImportQt(database, window);
    wizard->m_title = title;
    wizard->m_filter = filter;
    wizard->m_targetFile = targetFile;
    wizard->m_askType = askType;
    wizard->m_autoType = autoType;
    if (is_error(connect_wizard_targets(wizard, {{completeTarget, "2load_complete( string )", Qt::AutoConnection},
                                                 {failedTarget, "2load_failed( )", Qt::AutoConnection},
                                                 {cancelledTarget, "2load_cancelled( )", Qt::AutoConnection}})))
        return trace_error(HV_LOCATION);
    wizard->show();
    if (window != nullptr) wizard->setGeometry(QRect(QPoint(0, 0), window->window()->geometry().size()));
    wizard->raise();
    wizard->db_import1();
    return HVErrC_ok;
}

// The chooser answers before it returns; no answer means it was cancelled,
// which ends the wizard rather than leaving the page over the window.
void HVDBImportQt::open_chooser() {
    m_chosen = false;
    const int status =
        HVFileSelectQt::select_file_to_open(m_title, HVApplication::documents_dir(), m_filter, false, false,
                                            HVSlotQt(this, "1db_import2( string )"), this);
    if (is_error(status)) {
        display_error_status(trace_error(HV_LOCATION), 2);
        finish(&HVDBImportQt::load_failed);
    } else if (!m_chosen) {
        finish(&HVDBImportQt::load_cancelled);
    }
}

void HVDBImportQt::db_import1() { open_chooser(); }

void HVDBImportQt::db_import2(string fileName) {
    if (fileName.empty()) return;
    m_chosen = true;
    m_importFile = fileName;
    if (m_askType) {
        HVMessageBoxQt::launch(HVId(), this, &HVDBImportQt::db_import3, "Import Type", kKindText, std::string(),
                               "Merge", "Replace", "Open", "Cancel#Escape",
                               HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion), this);
    } else if (m_autoType) {
        db_import3(m_database != nullptr && m_database->is_loaded() ? "Replace" : "Open");
    } else {
        finish(&HVDBImportQt::load_cancelled);
    }
}

void HVDBImportQt::db_import3(string kind) {
    int (HVDBImportQt::*step)() = nullptr;
    if (kind == "Merge") step = &HVDBImportQt::merge;
    if (kind == "Replace") step = &HVDBImportQt::replace;
    if (kind == "Open") step = &HVDBImportQt::open_copy;
    if (step == nullptr) {
        finish(&HVDBImportQt::load_cancelled);
        return;
    }
    m_kind = kind;
    const int status = (this->*step)();
    // The step's message is shown first, then the one terminal signal. A
    // merge that only warns has still merged.
    const int shown = display_error_status(status, 2);
    if (kind == "Merge" ? shown >= 2 : is_error(status)) {
        finish(&HVDBImportQt::load_failed);
    } else {
        emit load_complete(kind == "Open" ? m_targetFile : m_importFile);
        close();
    }
}

int HVDBImportQt::merge() {
    repaint();
    QCoreApplication::processEvents();
    HVSetCursorQt cursor(Qt::WaitCursor);
    if (is_error(m_database->transfer()->import_database(m_importFile, nullptr))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The links that came inside the imported file are removed before anything
// is written, so that nothing goes to places named by outside data.
int HVDBImportQt::replace() {
    std::string raw;
    if (read_file_text(m_importFile, raw, kMaxImportBytes) != HVErrC_ok)
        return report_user_error(HVErrC_FileRead, HV_LOCATION, "Could not open the file %s", m_importFile.c_str());
    // A text that does not read leaves the previous file reopened and answers
    // a bare status without a message, which is not an error by itself.
    const int replaced = m_database->file_format()->replace_from_text(as_lines(raw));
    if (is_error(replaced)) return trace_error(HV_LOCATION);
    if (replaced != HVErrC_ok)
        return report_warning(HVErrC_NotADatabase, HV_LOCATION, "Could not replace the data with %s",
                              m_importFile.c_str());
    if (is_error(m_database->linked()->remove_external_dbs(-1))) return trace_error(HV_LOCATION);
    if (is_error(m_database->linked()->write_all(true, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBImportQt::open_copy() {
    if (m_targetFile.empty()) m_targetFile = HVApplication::app_data_dir() + "/" + file_name_part(m_importFile);
    if (is_error(copy_file(m_importFile, m_targetFile, false, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBImportQt::finish(void (HVDBImportQt::*emitter)()) {
    (this->*emitter)();
    close();
}
