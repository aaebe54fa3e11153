// The schema dialog's test build, apply, close and definitions files.
#include "LibDatabase/qt/hvspeclistqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QGroupBox>

namespace {

const char* const kDefinitionsFilter = "*.hvo";

}  // namespace

// A failed definition is shown in the results box only: its detail is taken
// off the error stack, so the calling slot's display finds nothing to show.
int HVSpecListQt::fail_build(int status, int id) {
    if (is_severe_error(status)) return status;
    m_latestCompile = current_user_message();
    HVError::instance()->pop_detail();
    select_only(id);
    return status;
}

int HVSpecListQt::build_all() {
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i) {
        HVObjectSpec* spec = m_database->specs()->object_spec_at(i);
        spec->set_source(std::string(), -1);
        int errorLine = -1;
        const int status = m_database->definitions()->resolve_spec(spec, &errorLine);
        if (is_error(status)) return fail_build(status, spec->id());
    }
    for (int i = 0; i < m_database->queries_and_notes()->query_count(); ++i) {
        HVQuery* query = m_database->queries_and_notes()->query_at(i);
        int errorLine = -1;
        const int status = query->parse(false, &errorLine);
        if (is_error(status)) return fail_build(status, query->id());
    }
    buildBox->show();
    return HVErrC_ok;
}

int HVSpecListQt::apply_all() {
    m_needApply = true;
    m_latestCompile = "Applied";
    const int built = build_all();
    if (is_severe_error(built)) return built;
    if (is_error(built)) {
        HVMessageBoxQt::show_message("Apply Specs", "There were build error - See \"Results\"", this);
    } else {
        m_database->mark_modified(HV_LOCATION, true);
        if (is_error(m_database->reapply_specs())) return trace_error(HV_LOCATION);
        m_needApply = false;
        // Imported spec texts bring scripts written elsewhere: they stay
        // held until the user allows them, and are asked about once.
        HVScriptTrust::instance().offer_held(*m_database);
    }
    const int refreshed = update_display();
    if (is_error(refreshed)) return refreshed;
    return built;
}

void HVSpecListQt::build_pressed() {
    m_latestCompile = "Passed";
    if (display_error_status(build_all(), 3) > 2) return;
    if (display_error_status(update_display(), 3) >= 3) return;
    specList->setFocus(Qt::OtherFocusReason);
    buildBox->show();
}

// Only an apply whose build and spec application both succeeded counts:
// a failed build has no error detail left to report.
void HVSpecListQt::apple_pressed() {
    const int status = apply_all();
    if (display_error_status(status, 2) >= 2 || is_error(status)) return;
    emit specs_applied();
    buildBox->show();
}

void HVSpecListQt::close_pressed() {
    if (!m_needApply) {
        close_dialog(HVErrC_ok, false);
        return;
    }
    HVMessageBoxQt::ask(this, &HVSpecListQt::confirm_apply, "Apply Specs", "Do you want to apply the spec changes?",
                        HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, HVMessageBox::ButtonCancel, this);
}

// No closes without applying; Cancel (and Escape) keep the dialog open, as
// does an apply that failed, so that its results can be read.
void HVSpecListQt::confirm_apply(string button) {
    if (button == HVMessageBox::ButtonNo) {
        close_dialog(HVErrC_ok, false);
        return;
    }
    if (button != HVMessageBox::ButtonYes) return;
    const int status = apply_all();
    if (display_error_status(status, 2) >= 2 || is_error(status)) return;
    close_dialog(HVErrC_ok, false);
}

void HVSpecListQt::export_pressed() {
    end_slot(HVFileSelectQt::select_file_to_save("Export Spec", HVApplication::documents_dir(), kDefinitionsFilter,
                                                 false, HVSlotQt(this, "1confirm_export( string )"), this));
}

void HVSpecListQt::confirm_export(string fileName) {
    if (fileName.empty()) return;
    const int status = m_database->definitions()->export_definitions(fileName);
    if (is_error(status)) trace_error(HV_LOCATION);
    end_slot(status);
}

void HVSpecListQt::import_pressed() {
    end_slot(HVFileSelectQt::select_file_to_open("Import Spec", HVApplication::documents_dir(), kDefinitionsFilter,
                                                 false, false, HVSlotQt(this, "1confirm_import( string )"), this));
}

void HVSpecListQt::confirm_import(string fileName) {
    if (fileName.empty()) return;
    const int status = m_database->definitions()->import_definitions(fileName);
    if (is_error(status)) {
        trace_error(HV_LOCATION);
        end_slot(status);
        return;
    }
    m_needApply = true;
    end_slot(update_display());
}
