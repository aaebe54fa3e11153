// Fuzz target: the definitions-file reader. The input is read as a definitions
// file into a loaded database, which also takes the input as the text of one
// spec and one query; its export must read into a second database as the same
// set, every text with its carriage returns dropped and a final line end.
// Then the input is imported into that second database: a refused import must
// leave its specs and queries as they were.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/tests/definitionstestsupport.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using fuzzsupport::status_of;
using hvtest::as_read_back;
using hvtest::definitions_of;

const char* const kTextName = "FuzzText";

// One folder for the run's two files, made once and removed at exit. The
// export syncs its file: in memory (/dev/shm) that costs nothing, on a disk
// it would take most of each run.
struct WorkDir {
    WorkDir() {
        char inMemory[] = "/dev/shm/fuzz_definitions_XXXXXX";
        char onDisk[] = "/tmp/fuzz_definitions_XXXXXX";
        const char* made = mkdtemp(inMemory);
        if (made == nullptr) made = mkdtemp(onDisk);
        if (made == nullptr) std::abort();
        path = made;
    }
    ~WorkDir() {
        unlink(file("input.hvo").c_str());
        unlink(file("export.hvo").c_str());
        rmdir(path.c_str());
    }
    std::string file(const char* name) const { return path + "/" + name; }
    std::string path;
};

const WorkDir& work_dir() {
    static const WorkDir dir;
    return dir;
}

void write_input(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::abort();
}

std::unique_ptr<HVDatabase> loaded() {
    std::unique_ptr<HVDatabase> database(new HVDatabase("Fuzz"));
    if (is_error(status_of([&] { return database->create(std::string(), false); }))) std::abort();
    return database;
}

void take_text(HVDatabase& database, const std::string& text) {
    HVObjectSpec* spec = database.specs()->find_spec_by_name(kTextName);
    if (spec == nullptr) {
        spec = new HVObjectSpec(kTextName);
        if (is_error(status_of([&] { return database.specs()->add_objectspec(spec); }))) std::abort();
    }
    spec->set_text(text);
    HVQuery* query = database.new_query();
    query->set_name(kTextName);
    query->set_text(text);
    if (is_error(status_of([&] { return database.queries_and_notes()->add_query(query); }))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = work_dir().file("input.hvo");
    const std::string exported = work_dir().file("export.hvo");
    write_input(input, text);

    std::unique_ptr<HVDatabase> first = loaded();
    status_of([&] { return first->definitions()->read_definitions(input); });
    take_text(*first, text);
    if (is_error(status_of([&] { return first->definitions()->export_definitions(exported); }))) std::abort();
    std::unique_ptr<HVDatabase> second = loaded();
    if (is_error(status_of([&] { return second->definitions()->read_definitions(exported); }))) std::abort();
    std::map<std::string, std::string> expected = definitions_of(*first);
    for (auto& entry : expected) entry.second = as_read_back(entry.second);
    const std::map<std::string, std::string> before = definitions_of(*second);
    if (before != expected) std::abort();

    if (is_error(status_of([&] { return second->definitions()->import_definitions(input); })) && definitions_of(*second) != before)
        std::abort();
    return 0;
}
