#ifndef HVRECORDCASTS_H
#define HVRECORDCASTS_H

#include <typeinfo>
#include <vector>

class HVDatabase;
class HVDBObject;
class HVObject;

// The record that an object read from a file is, and the database that a record
// is, found by the object's exact class. A cast to a base of a class with
// several bases searches its class tree: it is made for the first object of
// each class, and the later ones of that class take its answer.
class HVRecordCasts {
public:
    // As dynamic_cast<HVDBObject*>(object).
    HVDBObject* record(HVObject* object);
    // As dynamic_cast<const HVDatabase*>(&record).
    const HVDatabase* database(const HVDBObject& record);

private:
    // What the casts gave for the first object of a class.
    struct Known {
        const std::type_info* type;
        bool record;
        // The record is the object's HVObject part seen as a record: a static
        // cast gives it.
        bool plainRecord;
        bool database;
    };

    const Known& known(const HVObject& object);

    std::vector<Known> m_known;
    std::size_t m_last = 0;  // blocks of one class mostly follow one another
};

#endif
