#ifndef BENCHRECORDS_H
#define BENCHRECORDS_H

// The records of the database benchmarks: a loaded database with 21 specs and
// one folder, below which every item is a record of the spec "BenchItem"; the
// database lists the items again in its container of all items.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibObject/object/hvcreateobject.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchrecords {

// Five variables: two typed in, one reference to another variable, one
// computed expression and one left empty.
const char* const kItemSpecText =
    "$<Name> = init(\"Item\");\n"
    "$<Count> = init(\"3\");\n"
    "$<Label> = eval(\"$<Name> label\");\n"
    "$<Total> = eval(\"$=(2*3)\");\n"
    "$<Note> = init(\"\");\n";
const char* const kItemTag = "IT";
const char* const kMemberTag = "Item";
// Specs besides the item spec, so that finding one by name is not a first hit.
const int kOtherSpecs = 20;

// A record that holds the items: one container under the item tag. It is
// registered, so that a saved benchmark database loads again.
class BenchFolder : public HVDBObject {
public:
    BenchFolder() : m_items(kItemTag) {
        add_container(&m_items);
        register_class();
    }
    BenchFolder(const BenchFolder& other) : HVDBObject(other), m_items(kItemTag) {
        add_container(&m_items);
        register_class();
    }
    void register_class() override { HVObject::register_class("HVBenchFolder", &BenchFolder::create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<BenchFolder>(out, source, "HVBenchFolder");
    }
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    HVDBContainer<HVDBObject> m_items;
};

inline void check(int status, const char* what) {
    if (is_error(status)) throw std::runtime_error(what);
}

// A loaded database with its specs, one folder and every item below it; the
// database lists the items again in its container of all items.
struct BenchDatabase {
    HVDBContainer<HVDBObject> allItems{std::string("DB:") + kItemTag};
    HVDatabase database{"Bench"};
    BenchFolder* folder = nullptr;
    int specId = -1;
    std::vector<int> ids;

    BenchDatabase() {
        database.add_container(&allItems);
        check(database.create(std::string(), false), "create");
        for (int i = 0; i < kOtherSpecs; ++i) add_spec("Other" + std::to_string(i), std::string());
        specId = add_spec("BenchItem", kItemSpecText);
        folder = add_folder();
    }

    int add_spec(const std::string& name, const std::string& text) {
        HVObjectSpec* spec = new HVObjectSpec(name);
        spec->set_text(text);
        check(database.specs()->add_objectspec(spec), "add spec");
        check(database.definitions()->resolve_spec(spec, nullptr), "build spec");
        return spec->id();
    }

    void add_items(int count) { add_items_below(folder, count); }

    void add_items_below(HVDBObject* parent, int count) {
        ids.reserve(ids.size() + static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            HVDBObject* item = new HVDBObject();
            check(database.add_object(item, parent, kItemTag, kMemberTag, specId, std::string(), -1), "add item");
            ids.push_back(item->id());
        }
    }

    // A folder at the top, for items of its own.
    BenchFolder* add_folder() {
        BenchFolder* added = new BenchFolder();
        check(database.add_object(added, nullptr, std::string(), std::string(), -1, std::string(), -1), "folder");
        return added;
    }
};

inline double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace benchrecords

#endif
