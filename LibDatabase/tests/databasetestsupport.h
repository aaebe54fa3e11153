#ifndef DATABASETESTSUPPORT_H
#define DATABASETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibObject/object/hvcreateobject.h"

#include <QDir>
#include <QString>

#include <memory>
#include <string>

namespace hvtest {

// A journal that an earlier test left for a file of this path (a close keeps
// unsaved edits) belongs to other data than a file the test makes anew.
inline void forget_companions(const std::string& path) {
    QDir(QString::fromStdString(directory_part(companion_file_path(path)))).removeRecursively();
}

// A record that holds children in one container, under the tag "CH".
class TestNode : public HVDBObject {
public:
    TestNode() : m_children("CH") {
        add_container(&m_children);
        register_class();
    }
    TestNode(const TestNode& other) : HVDBObject(other), m_children("CH") {
        add_container(&m_children);
        register_class();
    }
    void register_class() override { HVObject::register_class("HVTestNode", &TestNode::create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<TestNode>(out, source, "HVTestNode");
    }
    const HVDBContainer<HVDBObject>& children() const { return m_children; }

    TestNode& operator=(const TestNode&) = delete;

private:
    HVDBContainer<HVDBObject> m_children;
};

// Why the last loaded_database() gave none.
inline std::string& load_failure() {
    static std::string text;
    return text;
}

// A database that is loaded without a file, as an in-memory database is; null
// when it cannot be made (load_failure() says why).
inline std::unique_ptr<HVDatabase> loaded_database() {
    std::unique_ptr<HVDatabase> database(new HVDatabase("HarvoltTest"));
    try {
        if (!is_error(database->create(std::string(), false))) return database;
    } catch (const HVErrDetails& details) {
        load_failure() = details.message(0);
    }
    HVError::instance()->clear_details();
    return nullptr;
}

// Declares a loaded database, or skips the test, saying why, when the layer
// cannot load one yet.
#define HV_LOADED_DATABASE(name)                                             \
    std::unique_ptr<HVDatabase> name = hvtest::loaded_database();            \
    if (!name) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure()

// Adds a node below the parent (the database's top level when null); its id.
// A node that did not get into the table is freed, also when the add throws.
inline int add_node(HVDatabase& database, HVDBObject* parent, const std::string& memberTag = std::string()) {
    std::unique_ptr<TestNode> node(new TestNode());
    struct Release {
        HVDatabase& database;
        std::unique_ptr<TestNode>& node;
        ~Release() {
            if (database.find_object(node->id()) == node.get()) node.release();
        }
    } release{database, node};
    const int status = database.add_object(node.get(), parent, parent == nullptr ? std::string() : "CH", memberTag,
                                           -1, std::string(), -1);
    return is_error(status) ? -1 : node->id();
}

}  // namespace hvtest

#endif
