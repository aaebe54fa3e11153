// Rebuilding the tree files every record in its parent's container of its tag,
// in the database's container of all records of that tag, and in its parent's
// untagged container, in table order: compared here with that rule applied to
// each record on its own, over random trees.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/tests/databasetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using hvtest::TestNode;

// Two tags that nodes hold containers of, and more that only the database
// gathers, so that records take turns between more tags than are kept in mind.
const std::vector<std::string> kTags = {"CH", "XX", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"};

// A node with a second tagged container and an untagged one.
class FilingNode : public TestNode {
public:
    FilingNode() : m_other("XX"), m_untagged(std::string()) {
        add_container(&m_other);
        add_container(&m_untagged);
    }

private:
    HVDBContainer<HVDBObject> m_other;
    HVDBContainer<HVDBObject> m_untagged;
};

// The database's own containers, made before it and so gone after it: one
// for each tag, one of all records of each tag, and an untagged one.
struct DatabaseContainers {
    std::vector<std::unique_ptr<HVDBContainer<HVDBObject>>> held;
    void add_to(HVDatabase& database) {
        for (const std::string& tag : kTags) {
            held.emplace_back(new HVDBContainer<HVDBObject>(tag));
            held.emplace_back(new HVDBContainer<HVDBObject>("DB:" + tag));
        }
        held.emplace_back(new HVDBContainer<HVDBObject>(std::string()));
        for (const auto& container : held) database.add_container(container.get());
    }
};

std::string ids_of(const HVDBContainerBase* container) {
    if (container == nullptr) return "none";
    const auto* records = dynamic_cast<const HVDBContainer<HVDBObject>*>(container);
    std::string text;
    for (int i = 0; records != nullptr && i < records->size(); ++i) text += std::to_string(records->at(i)->id()) + " ";
    return text;
}

// The ids a container should hold: every record, in table order, that the
// rule files in it.
std::string expected_ids(const HVDatabase& database, const HVDBObject& owner, const std::string& tag) {
    std::string text;
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        const HVDBObject* record = database.object_at(slot);
        if (record == nullptr || record->parent_id() < 0 || record->state() == 'D') continue;
        const bool below = record->parent_id() == owner.id();
        const bool files = &owner == &database && tag.rfind("DB:", 0) == 0
                               ? tag == "DB:" + record->container_tag()
                               : below && (tag == record->container_tag() || tag.empty());
        if (files) text += std::to_string(record->id()) + " ";
    }
    return text;
}

void expect_filed_by_the_rule(const HVDatabase& database, const std::vector<HVDBObject*>& owners) {
    std::vector<std::string> tags = {std::string()};
    for (const std::string& tag : kTags) {
        tags.push_back(tag);
        tags.push_back("DB:" + tag);
    }
    for (const HVDBObject* owner : owners)
        for (const std::string& tag : tags) {
            const HVDBContainerBase* container = owner->find_container(tag);
            if (container == nullptr) continue;
            SCOPED_TRACE("record " + std::to_string(owner->id()) + " container '" + tag + "'");
            EXPECT_EQ(ids_of(container), expected_ids(database, *owner, tag));
        }
}

TEST(MaintenanceFiling, EveryRecordIsFiledAsTheRuleFilesItAlone) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DatabaseContainers own;
        HV_LOADED_DATABASE(database);
        own.add_to(*database);
        std::mt19937 random(seed);
        std::vector<HVDBObject*> owners = {database.get()};
        for (int i = 0; i < 80; ++i) {
            // Mostly below the last few records, so that neighbours in the
            // table share a parent, a tag, both or neither.
            const size_t recent = owners.size() > 3 ? owners.size() - 3 : 0;
            const size_t pick = random() % 3 == 0 ? random() % owners.size()
                                                  : recent + random() % (owners.size() - recent);
            FilingNode* node = new FilingNode();
            // Mostly the nodes' own two tags; the others only below the database.
            const size_t tag = random() % 4 != 0 ? random() % 2 : random() % kTags.size();
            HVDBObject* parent = tag < 2 ? owners[pick] : database.get();
            ASSERT_EQ(database->add_object(node, parent, kTags[tag], "", -1, "", -1), HVErrC_ok);
            owners.push_back(node);
        }
        ASSERT_EQ(database->tree()->resolve(), HVErrC_ok);
        expect_filed_by_the_rule(*database, owners);
    }
}

}  // namespace
