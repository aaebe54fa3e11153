#ifndef QUERYTESTSUPPORT_H
#define QUERYTESTSUPPORT_H

#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/spectestsupport.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace querytest {

// Reports are neither printed nor kept from one test to the next, as in the
// spec language's tests; a parse has the same outcome.
using QueryTest = spectest::SpecTest;
using spectest::Parsed;

inline Parsed parse_text(HVQuery& query, const std::string& text, bool keepPrompts = false) {
    query.set_text(text);
    Parsed parsed{0, 0, std::string()};
    parsed.status = query.parse(keepPrompts, &parsed.errorLine);
    const HVErrDetails* detail = HVError::instance()->current_detail();
    if (detail != nullptr) parsed.message = detail->message(0);
    HVError::instance()->clear_details();
    return parsed;
}

using Values = std::vector<std::pair<std::string, std::string>>;

// The records of the query tests stand below one folder, which holds a
// container for each record type (container tag) it is given.
class Folder : public HVDBObject {
public:
    HVDBContainerBase* container_for(const std::string& tag) {
        if (HVDBContainerBase* found = find_container(tag)) return found;
        m_containers.emplace_back(new HVDBContainer<HVDBObject>(tag));
        add_container(m_containers.back().get());
        return m_containers.back().get();
    }

private:
    std::vector<std::unique_ptr<HVDBContainer<HVDBObject>>> m_containers;
};

// The database's folder, added at the first call.
inline Folder& folder_of(HVDatabase& database) {
    static std::map<HVDatabase*, int> folderIds;
    const auto known = folderIds.find(&database);
    if (known != folderIds.end())
        if (auto* folder = dynamic_cast<Folder*>(database.find_object(known->second))) return *folder;
    Folder* folder = new Folder();
    database.add_object(folder, nullptr, std::string(), std::string(), -1, std::string(), -1);
    folderIds[&database] = folder->id();
    return *folder;
}

// A record of the type (its container tag) in the database's folder, with its
// own variables; its id.
inline int add_record(HVDatabase& database, const std::string& type, const Values& values) {
    Folder& folder = folder_of(database);
    folder.container_for(type);
    HVDBObject* record = new HVDBObject();
    for (const auto& value : values) record->add_variable(new HVVariable(value.first, value.second, true));
    if (is_error(database.add_object(record, &folder, type, std::string(), -1, std::string(), -1))) return -1;
    return record->id();
}

}  // namespace querytest

#endif
