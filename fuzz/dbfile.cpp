// Fuzz target: the database file reader. The input is read as a complete file
// into an empty database, written again and read back; then it is read as a
// session file over a loaded database whose index holds the steps 0 to 2,
// which is written in full and in part.
// A text the reader takes must never crash, and a full write of what it read
// must read again.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::status_of;

// A loaded database with specs, a note and records under parents.
const char* const kLoaded =
    "HVDatabase:7685\n!Version!0\n@O:\n{HVDatabase\n!UnID!6\n!AppType!Fuzz\n!I!0\n}\n"
    "@O:\n{HVObjectSpec\n!name!Default\n!text!$[Object] = ${Default}[];\n!DB+I!1\n!DB+P!0\n!DB+C!OS\n}\n"
    "@O:\n{HVDBObject\n!I!2\n}\n@O:\n{HVDBObject\n!I!3\n!P!2\n!M!Child\n}\n"
    "@O:\n{HVDBObject\n!I!4\n!P!9\n!S!D\n}\n@O:\n{HVDBNote\n!I!5\n!P!0\n!C!NO\n}\n";

int read_text(HVDatabase& database, const std::string& text, bool session) {
    std::istringstream in(text);
    return status_of([&] { return database.file_format()->read_file(in, session, false); });
}

std::string written(HVDatabase& database, int since) {
    std::ostringstream out;
    status_of([&] { return database.file_format()->write_file(out, since, since > 0, std::string()); });
    return out.str();
}

void complete_read(const std::string& text) {
    HVDatabase database("Fuzz");
    if (is_error(read_text(database, text, false))) return;
    const std::string again = written(database, 0);
    HVDatabase copy("Fuzz");
    if (is_error(read_text(copy, again, false))) std::abort();
}

void session_read(const std::string& text) {
    HVDatabase database("Fuzz");
    if (is_error(read_text(database, kLoaded, false))) std::abort();
    // The steps 0 to 2 are applied ones of the index.
    for (int step = 0; step < 3; ++step) {
        std::ostringstream out;
        if (is_error(status_of([&] { return database.file_format()->write_file(out, 1, false, "Step"); }))) std::abort();
    }
    const int mark = HVUpdateCounter::main_counter(true);
    if (is_error(read_text(database, text, true))) return;
    written(database, mark);
    const std::string full = written(database, 0);
    HVDatabase copy("Fuzz");
    if (is_error(read_text(copy, full, false))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    complete_read(text);
    session_read(text);
    return 0;
}
