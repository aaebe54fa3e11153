#ifndef IMPORTTESTSUPPORT_H
#define IMPORTTESTSUPPORT_H

// Databases to import from and into, and the in-memory state of a database
// as text, for telling that a failed operation left it as it was.

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace importtest {

using hvtest::TestNode;

// Adds a spec as a file brings it in: without an undo label, so that a
// database without a file takes it too.
inline HVObjectSpec* add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    std::unique_ptr<HVObjectSpec> spec(new HVObjectSpec(name));
    spec->set_text(text);
    const int status = database.add_object(spec.get(), &database, "OS", "", -1, "", -1);
    if (database.find_object(spec->id()) != spec.get()) return nullptr;
    EXPECT_EQ(status, HVErrC_ok);
    return spec.release();
}

// A node that carries its name in the variable "Name", below the parent (the
// top level when null), of the spec given (-1 none), with the links of a
// text such as "!L!P:1:\n".
inline TestNode* add_named(HVDatabase& database, const std::string& name, HVDBObject* parent = nullptr,
                           int specId = -1, const std::string& links = std::string()) {
    std::unique_ptr<TestNode> node(new TestNode());
    if (!links.empty()) {
        EXPECT_EQ(node->read_from_text("{HVTestNode\n" + links + "}\n", 0), HVErrC_ok);
    }
    const int status =
        database.add_object(node.get(), parent, parent == nullptr ? "" : "CH", "", specId, "", -1);
    if (database.find_object(node->id()) != node.get()) return nullptr;
    EXPECT_EQ(status, HVErrC_ok);
    node->set_variable("Name", name, false);
    return node.release();
}

inline HVDBNote* add_plain_note(HVDatabase& database, const std::string& text) {
    std::unique_ptr<HVDBNote> note(new HVDBNote());
    note->set_text(text);
    database.add_object(note.get(), &database, "NO", "", -1, "", -1);
    if (database.find_object(note->id()) != note.get()) return nullptr;
    return note.release();
}

// The first record whose "Name" is the name; null when none has it.
inline HVDBObject* named(const HVDatabase& database, const std::string& name) {
    for (int i = 0; i < database.object_slot_count(); ++i) {
        HVDBObject* record = database.object_at(i);
        const HVVariable* variable = record->find_variable("Name", false);
        if (variable != nullptr && variable->value() == name) return record;
    }
    return nullptr;
}

// The text of a database as its file holds it.
inline std::string text_of(HVDatabase& database) {
    std::ostringstream out;
    EXPECT_EQ(database.file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
    return out.str();
}

inline void describe_record(std::ostream& out, const HVDBObject& record) {
    const HVDBObject* parent = record.parent();
    out << record.id() << " class " << record.class_id() << " parent " << record.parent_id() << " at "
        << (parent == nullptr ? -1 : parent->id()) << " spec " << record.spec_id() << " in "
        << record.container_tag() << "/" << record.member_tag() << " state " << record.state() << " created as "
        << record.create_id();
    for (const HVDBObjectLink& link : record.links()) out << " link " << link.m_tag << "=" << link.m_id.m_id;
    for (int i = 0; i < record.variable_count(false); ++i) {
        const HVVariable* variable = record.variable_at(i, false);
        if (variable != nullptr) out << " " << variable->tag() << "=" << variable->value();
    }
    if (const auto* spec = dynamic_cast<const HVObjectSpec*>(&record))
        out << " spec " << spec->name() << " {" << spec->text() << "}";
    if (const auto* note = dynamic_cast<const HVDBNote*>(&record)) out << " note " << note->text();
    if (const auto* node = dynamic_cast<const TestNode*>(&record))
        for (int i = 0; i < node->children().size(); ++i) out << " child " << node->children().at(i)->id();
    out << "\n";
}

// Every record in table order with its place, links, variables, texts and
// children, then the database's spec, query and note containers. Stamps
// are left out: a failure may stamp what it takes back.
inline std::string state_of(const HVDatabase& database) {
    std::ostringstream out;
    for (int i = 0; i < database.object_slot_count(); ++i) describe_record(out, *database.object_at(i));
    for (int i = 0; i < database.specs()->object_spec_count(); ++i) out << "spec " << database.specs()->object_spec_at(i)->id() << "\n";
    for (int i = 0; i < database.queries_and_notes()->query_count(); ++i) out << "query " << database.queries_and_notes()->query_at(i)->id() << "\n";
    for (int i = 0; i < database.queries_and_notes()->note_count(); ++i) out << "note " << database.queries_and_notes()->note_at(i)->id() << "\n";
    return out.str();
}

// The message of a call's failure, thrown or returned ("" when it succeeds);
// the details are emptied.
inline std::string failure_of(const std::function<int()>& call) {
    HVError& errors = *HVError::instance();
    errors.clear_details();
    std::string message;
    try {
        if (is_error(call()))
            message = errors.current_detail() == nullptr ? "no detail" : errors.current_detail()->message(0);
    } catch (const HVErrDetails& details) {
        message = details.message(0);
    }
    errors.clear_details();
    return message;
}

}  // namespace importtest

#endif
