#ifndef PRAYERDB_H
#define PRAYERDB_H

#include "LibVezaz/vezaz/hvvezaz.h"

#include <iosfwd>
#include <string>

// The application type of the prayer program's databases.
extern const char* const PrayerDB_AppType;

// The prayer program's database: a vezaz database of its own class, so that the
// class registry, the serialisation and the engine make and recognise prayer
// databases as such. It adds no data.
class PrayerDB : public HVVezaz {
public:
    PrayerDB();
    PrayerDB(const PrayerDB& other);
    ~PrayerDB() override;
    PrayerDB& operator=(const PrayerDB&) = delete;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    // A new, empty database of the same class.
    HVDatabase* create_empty(const std::string& appType) const override;
    // A file that can be written holds the specs its prayers, people, groups,
    // updates and events are filed by, a new one too.
    int after_load(bool keepGoing) override;

    // The class registry's create function of "PrayerDB".
    static int create(HVObject** out, const HVObject* source);
    using HVVezaz::create;
};

#endif
