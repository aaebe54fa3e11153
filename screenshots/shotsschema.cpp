// The "Database Schema" dialog after a test build that met a broken spec.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/qt/hvspeclistqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

namespace hvshots {

namespace {

// Gives false when the database does not take the spec. Errors inside the text itself are left for
// the build to report.
bool add_spec(HVDatabase& database, const char* name, const char* text) {
    auto* spec = new HVObjectSpec(name);
    spec->set_text(text);
    return !is_error(database.specs()->add_objectspec(spec));
}

// Unlike a spec, a query is made by the database and then added to its table of queries.
bool add_query(HVDatabase& database, const char* name, const char* text) {
    HVQuery* query = database.new_query();
    query->set_name(name);
    query->set_text(text);
    return !is_error(database.queries_and_notes()->add_query(query));
}

}  // namespace

bool draw_schema(const std::string& folder) {
    HVDatabase database("HarvoltPrayer");
    if (is_error(database.create(std::string(), false))) return false;
    // Call inherits Contact, which is not among the specs added here. That is the broken spec the
    // build reports, so adding a Contact would take the error out of the picture.
    if (!add_spec(database, "Visit", "# A visit to a person of the prayer list\n$<Place> = init();\n$<When> = init();\n") ||
        !add_spec(database, "Call", "# A telephone call\ninherits Contact;\n$<Number> = init();\n") ||
        !add_query(database, "Overdue", "Field: Title=Place, From=Visit, Value=Place;\n"))
        return false;
    QPixmap picture;
    // The third argument runs once the dialog is on the screen and before it is grabbed. It
    // presses the build button, so the picture has the results in it and not the untouched list.
    const bool grabbed = grab_modal(
        [&] { HVSpecListQt::open(&database, -1, HVSlotQt(), nullptr); }, picture, [](QWidget* modal) {
            if (auto* dialog = qobject_cast<HVSpecListQt*>(modal)) dialog->build_pressed();
        });
    // The failed build leaves its details in the one shared error object. They are cleared whether
    // or not the grab worked, so they do not turn up in a later picture.
    HVError::instance()->clear_details();
    return grabbed && save_picture(picture, folder, "schema-build-results.png");
}

}  // namespace hvshots
