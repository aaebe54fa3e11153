// The schema dialog's deletion of specs and queries, and the merge of a spec
// still in use into one of the same text.
#include "LibDatabase/qt/hvspeclistqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <cstdio>

namespace {

const char* const kDeleteTitle = "Delete Spec";
const char* const kSaveLabel = "Delete Object Spec";
const char* const kRequired[] = {"Default", "TopLevel"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

int HVSpecListQt::refuse_delete(const std::string& text) {
    HVMessageBoxQt::show_message(kDeleteTitle, text, this);
    return HVErrC_ok;
}

// Whether the spec may go. A refusal (or the merge question) ends the whole
// request: stop is set and the user has been answered.
int HVSpecListQt::check_spec_deletable(int id, std::string& names, bool& stop) {
    const HVObjectSpec* spec = m_database->find_object_spec(id);
    const std::string& name = spec->name();
    stop = true;
    std::string users;
    if (m_database->definitions()->specs_referring_to(name, users))
        return refuse_delete("Object spec " + quoted(name) + " is referenced in " + quoted(users) +
                             " and cannot be deleted.");
    for (const char* required : kRequired)
        if (name == required)
            return refuse_delete(std::string("Cannot delete... All databases must have a ") + quoted(required) +
                                 " object spec.");
    if (m_database->specs()->spec_in_use(id)) {
        const HVObjectSpec* twin = m_database->find_object_spec(m_database->specs()->find_same_spec_text(id));
        if (!twin)
            return refuse_delete("Object spec " + quoted(name) +
                                 " is in use and cannot be deleted.\nIf the text of this spec is made identical to the "
                                 "text of another spec, you will be able to merge the two.");
        HVIdList pair;
        pair.append(HVId(id, -1, m_database->load_id()));
        pair.append(HVId(twin->id(), -1, m_database->load_id()));
        HVMessageBoxQt::ask_id_list(pair, this, &HVSpecListQt::confirm_merge, kDeleteTitle,
                                    "Object spec " + quoted(name) + " is in use.\nWould you like to merge to spec " +
                                        quoted(name) + " with the spec " + quoted(twin->name()) + "?",
                                    HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
        return HVErrC_ok;
    }
    stop = false;
    if (!names.empty()) names += ", ";
    names += quoted(name);
    return HVErrC_ok;
}

void HVSpecListQt::delete_pressed() {
    m_needApply = true;
    const HVIdList ids = specList->m_selectedIds;
    if (ids.size() == 0) {
        HVMessageBoxQt::show_message(kDeleteTitle, "Please select a spec to delete.", this);
        if (display_error_status(update_display(), 2) < 2) specList->clear_selection();
        return;
    }
    std::string names;
    for (const HVId& id : ids) {
        if (m_database->find_object_spec(id.m_id)) {
            bool stop = false;
            check_spec_deletable(id.m_id, names, stop);
            if (stop) return;
        } else if (const HVQuery* query = m_database->queries_and_notes()->find_query(id.m_id)) {
            if (!names.empty()) names += ", ";
            names += quoted(query->name());
        } else {
            // Shown at once, below the level that would end the program: the
            // other ids are still offered.
            try {
                report_error_now(HVErrC_NullPointer, HV_LOCATION, "Could not locate spec ID %d in the database.",
                                 id.m_id);
            } catch (const HVErrDetails&) {
            }
            display_error_status(current_error_status(), 4);
        }
    }
    HVMessageBoxQt::ask_id_list(ids, this, &HVSpecListQt::confirm_delete, kDeleteTitle,
                                "Are you sure you want to delete " + names + "?", HVMessageBox::ButtonYes,
                                HVMessageBox::ButtonNo, this);
}

int HVSpecListQt::delete_one(int id) {
    int status = HVErrC_ok;
    if (m_database->find_object_spec(id))
        status = m_database->specs()->delete_object_spec(id);
    else if (m_database->queries_and_notes()->find_query(id))
        status = m_database->queries_and_notes()->delete_query(id);
    if (is_error(status)) trace_error(HV_LOCATION);
    return status;
}

// A step that the disk or the file refused (a full disk) is told in words and
// the dialog goes on: the change stays in memory and the next step or save
// writes it. True when the step failed, which ends the request.
bool HVSpecListQt::step_stopped(const std::function<int()>& step) {
    return display_error_status(guarded_step(step, HV_LOCATION), HVDBManagerQt::kRefusedSaveQuitSeverity) >= 2;
}

int HVSpecListQt::save_step() {
    return step_stopped([this] { return m_database->save_changes(kSaveLabel); }) ? HVErrC_okCancel : HVErrC_ok;
}

// Each deletion is its own undoable step; what is left is saved as one more.
int HVSpecListQt::delete_listed(const HVIdList& ids) {
    for (const HVId& id : ids)
        if (step_stopped([this, &id] { return delete_one(id.m_id); })) return HVErrC_okCancel;
    return save_step();
}

// The list shows what memory holds, a deletion whose step was refused too.
void HVSpecListQt::confirm_delete(string button, HVIdList ids) {
    if (button == HVMessageBox::ButtonYes) delete_listed(ids);
    end_slot(update_display());
}

// The database's own record is rewritten too, so that no record keeps the
// id of the spec that goes. An open edit would bring the old id back on its
// Cancel, so the merge waits until it is finished. The moved references are
// saved as a step of their own before the deletion saves its own, so that
// the deletion's step does not take them in.
int HVSpecListQt::merge_specs(int fromId, int toId) {
    if (m_database->any_object_locked()) {
        HVMessageBoxQt::show_message(kDeleteTitle, "Finish or cancel the open edit first.", this);
        return HVErrC_ok;
    }
    if (is_error(m_database->tree()->replace_id_everywhere(fromId, toId)) || is_error(m_database->replace_id(fromId, toId)))
        return trace_error(HV_LOCATION);
    if (save_step() != HVErrC_ok || step_stopped([this, fromId] { return delete_one(fromId); })) return HVErrC_okCancel;
    return save_step();
}

void HVSpecListQt::confirm_merge(string button, HVIdList ids) {
    if (button == HVMessageBox::ButtonYes && ids.size() == 2) {
        const int status = merge_specs(ids.at(0).m_id, ids.at(1).m_id);
        if (display_error_status(status, 2) >= 2) return;
    }
    end_slot(update_display());
}
