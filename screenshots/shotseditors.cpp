// The spec editor on a spec, and the query editor showing a build error.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/qt/hvqueryeditqt.h"
#include "LibDatabase/qt/hvspeceditqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <cstdio>
#include <memory>

namespace hvshots {

namespace {

// Makes a database with one spec and one query in it and pictures the editor of each. For both,
// draw_editors() adds the record, begins an edit on its id and builds the dialog, then hands
// dialog and id to drawn(), which takes the picture and ends the edit. A failed step returns false
// at once, so the query is reached only after the spec's picture has been saved.
const char* const kVisitText =
    "# A visit to a person of the prayer list\n"
    "inherits Default;\n"
    "$[Object] = ${Default}[];\n"
    "@Script on_edit >\"\n"
    "note('Visit changed');\n"
    "\"<;\n";

const char* const kQueryText =
    "# Requests that were not prayed for this week\n"
    "Field: Title=Request, From=Prayer, Value=Name;\n"
    "Field: Title=Last prayed, From=Prayer, Value=LastPrayed;\n"
    "Condition: From=Prayer, Value=LastPrayed, MaxDate=\"today - 7 days\";\n"
    "Sort: Field=Last prayed;\n";

// Takes ownership of the dialog: the unique_ptr deletes it on return, so delete-on-close is
// switched off first to leave only one owner.
bool drawn(HVDatabase& database, HVDefEditQt* dialog, int id, const std::string& folder, const char* name) {
    std::unique_ptr<HVDefEditQt> owned(dialog);
    owned->set_delete_on_close(false);
    QPixmap picture;
    const bool grabbed = grab_dialog(owned.get(), picture) && save_picture(picture, folder, name);
    // Runs whether or not the picture worked, so the edit begun by the caller is given up on both
    // outcomes.
    database.cancel_edit(id);
    return grabbed;
}

}  // namespace

bool draw_editors(const std::string& folder) {
    HVDatabase database("HarvoltPrayer");
    if (is_error(database.create(std::string(), false))) return false;
    auto* spec = new HVObjectSpec("Visit");
    spec->set_text(kVisitText);
    if (is_error(database.specs()->add_objectspec(spec)) || is_error(database.begin_edit(spec->id(), false, -1))) return false;
    if (!drawn(database, new HVSpecEditQt(&database, spec, nullptr), spec->id(), folder, "spec-editor.png"))
        return false;
    HVQuery* query = database.new_query();
    query->set_name("Overdue");
    query->set_text(kQueryText);
    if (is_error(database.queries_and_notes()->add_query(query)) || is_error(database.begin_edit(query->id(), false, -1))) return false;
    auto* editor = new HVQueryEditQt(&database, query, nullptr);
    // The build has to come before drawn(), which grabs the dialog as it then stands.
    editor->build_pressed();
    HVError::instance()->clear_details();
    return drawn(database, editor, query->id(), folder, "query-editor-build-error.png");
}

}  // namespace hvshots
