#ifndef SESSIONTESTSUPPORT_H
#define SESSIONTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sessiontest {

const char* const kAppType = "HarvoltTest";

// A database file in a folder of its own, made from an in-memory database
// with count top-level nodes, each with the variable "v" at "0".
struct SessionFile {
    SessionFile(const char* name, int count) : folder(hvtest::fresh_dir(name)), path(folder + "/prayers.hvprayer") {
        std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
        if (!source) throw std::runtime_error("no loaded database: " + hvtest::load_failure());
        for (int i = 0; i < count; ++i) {
            ids.push_back(hvtest::add_node(*source, nullptr));
            source->find_object(ids.back())->set_variable("v", "0", false);
        }
        std::ostringstream out;
        hvtest::forget_companions(path);
        if (is_error(source->file_format()->write_file(out, 0, false, std::string())) || !hvtest::write_file(path, out.str()))
            throw std::runtime_error("no database file at " + path);
    }

    // The database opened read-write (or read-only), its session replayed.
    std::unique_ptr<HVDatabase> open(bool readOnly = false) const {
        std::unique_ptr<HVDatabase> database(new HVDatabase(kAppType));
        const int status = readOnly ? database->open_read_only(path, true, true)
                                    : database->open(path, false, std::string(), true, true, false);
        if (is_error(status)) throw std::runtime_error("could not open " + path);
        return database;
    }

    std::string session_path() const { return HVDatabase(kAppType).session()->session_file_path(path); }
    std::string session() const { return hvtest::read_file(session_path()); }
    std::string index_path() const { return companion_file_path(path) + ".hvdbindex"; }
    // Writes a session file before any commit made its folder.
    bool write_session(const std::string& text) const {
        make_directory(directory_part(session_path()), true);
        return hvtest::write_file(session_path(), text);
    }

    std::string folder;
    std::string path;
    // The nodes' ids, in the order they were added.
    std::vector<int> ids;
};

// The value of "v" of a record; "-" when it has none.
inline std::string value(const HVDatabase& database, int id) {
    const HVDBObject* record = database.find_object(id);
    const HVVariable* variable = record == nullptr ? nullptr : record->find_variable("v", false);
    return variable == nullptr ? "-" : variable->value();
}

// "v" of the file's nodes, joined by spaces.
inline std::string values(const HVDatabase& database, const SessionFile& file) {
    std::string text;
    for (int id : file.ids) text += (text.empty() ? "" : " ") + value(database, id);
    return text;
}

// One edit of "v" of the record, committed with the label; the commit's status.
inline int edit_record(HVDatabase& database, int id, const std::string& v, const std::string& label) {
    if (is_error(database.begin_edit(id, false, -1))) return -1;
    database.find_object(id)->set_variable("v", v, false);
    return database.commit_edit(id, label);
}

// The same for the file's node at that place (from 0).
inline int edit(HVDatabase& database, const SessionFile& file, int node, const std::string& v,
                const std::string& label) {
    return edit_record(database, file.ids.at(static_cast<size_t>(node)), v, label);
}

}  // namespace sessiontest

#endif
