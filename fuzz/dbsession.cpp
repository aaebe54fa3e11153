// Fuzz target: session replay and the transaction index. The input is an
// index file, a line "%%", and a session file of a small database on disk;
// the database is opened with its session replayed, then a commit (which
// cuts the session back to its committed steps first), an undo and a redo
// run over it. The index text is also read on its own and written back.
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbindex.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "fuzz/paramfuzzsupport.h"

#include <QDir>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::status_of;

const char* const kAppType = "HarvoltFuzz";
const int kNodes = 3;

void write_content(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The main file: a database of a few top-level nodes, each with "v" at "0".
const std::string& main_file_text() {
    static const std::string text = [] {
        std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
        std::ostringstream out;
        if (!source) return out.str();
        for (int i = 0; i < kNodes; ++i) {
            const int id = hvtest::add_node(*source, nullptr);
            source->find_object(id)->set_variable("v", "0", false);
        }
        source->file_format()->write_file(out, 0, false, std::string());
        return out.str();
    }();
    return text;
}

void replay_and_edit(const std::string& path, const std::string& indexText, const std::string& sessionText) {
    write_content(path, main_file_text());
    const std::string companion = companion_file_path(path);
    // Sessions kept aside by earlier runs go with the folder.
    QDir(QString::fromStdString(directory_part(companion))).removeRecursively();
    QDir().mkpath(QString::fromStdString(directory_part(companion)));
    write_content(companion + ".hvdbindex", indexText);
    write_content(companion + ".bpu", sessionText);
    HVDatabase database(kAppType);
    if (is_error(status_of([&] { return database.open(path, false, std::string(), true, true, false); }))) {
        status_of([&] { return database.unload(); });
        return;
    }
    status_of([&] {
        if (is_error(database.begin_edit(1, false, -1))) return -1;
        database.find_object(1)->set_variable("v", "fuzz", false);
        return database.commit_edit(1, "Prayed");
    });
    status_of([&] { return database.session()->undo(); });
    status_of([&] { return database.session()->redo(); });
    status_of([&] { return database.unload(); });
}

void read_index_alone(const std::string& folder, const std::string& indexText) {
    const std::string path = folder + "/alone.hvdbindex";
    write_content(path, indexText);
    HVDBIndex index;
    index.set_file_name(path);
    if (is_error(status_of([&] { return index.read(); }))) return;
    std::string name;
    status_of([&] { return index.add_transaction("Prayed", name, 0); });
    status_of([&] { return index.undo_step(); });
    status_of([&] { return index.write_pending(); });
    HVDBIndex again;
    again.set_file_name(path);
    status_of([&] { return again.read(); });
    // The file written back must read as the index that wrote it.
    if (again.size() != index.size() || again.undo_label() != index.undo_label() ||
        again.redo_label() != index.redo_label())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = paramfuzz::set_up_once();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n%%\n");
    const std::string indexText = split == std::string::npos ? std::string() : input.substr(0, split + 1);
    const std::string sessionText = split == std::string::npos ? input : input.substr(split + 4);
    replay_and_edit(folder + "/prayers.hvprayer", indexText, sessionText);
    read_index_alone(folder, indexText);
    return 0;
}
