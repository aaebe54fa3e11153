// The class names of the prayer file's records: an object, made new, copied or
// cleared, carries the id of the name its class writes, and an older name reads
// into the same class.
#include "LibObject/object/hvobjectindex.h"
#include "LibObject/object/hvobjectindexentry.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Named: the tests of a group are built as one unit.
namespace prayerclassnames {

struct ClassNames {
    std::function<HVObject*()> make;
    const char* written;
    const char* older;  // null for a class of one name
};

int id_of(const char* name) {
    const HVObjectIndexEntry* entry = HVObjectIndex::instance()->entry_by_name(name);
    return entry == nullptr ? -2 : entry->id();
}

TEST(PrayerClassNames, EveryObjectCarriesTheIdOfItsWrittenName) {
    const ClassNames cases[] = {
        {[] { return new HVDPrayer(); }, "HVDPrayer", "Prayer"},
        {[] { return new HVDPrayerSchedule(); }, "HVDPrayerSchedule", "PrayerSchedule"},
        {[] { return new HVDPrayerType(); }, "HVDPrayerType", "PrayerType"},
        {[] { return new HVDPrayerShortcut(); }, "HVDPrayerShortcut", "PrayerShortcut"},
        {[] { return new HVDPerson(); }, "HVDPerson", "PrayerPerson"},
        {[] { return new HVDJournal(); }, "HVDJournal", "PrayerUpdate"},
        {[] { return new HVDEntry(); }, "HVDEntry", nullptr},
        {[] { return new HVDEvent(); }, "HVDEvent", nullptr},
    };
    for (const ClassNames& c : cases) {
        const int id = id_of(c.written);
        ASSERT_GE(id, 0) << c.written;
        // The first object and later ones, and a clone, alike.
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<HVObject> object(c.make());
            EXPECT_EQ(id, object->class_id()) << c.written;
            std::unique_ptr<HVObject> copy(object->clone());
            ASSERT_TRUE(copy) << c.written;
            EXPECT_EQ(id, copy->class_id()) << c.written;
        }
        if (c.older == nullptr) continue;
        const HVObjectIndexEntry* older = HVObjectIndex::instance()->entry_by_name(c.older);
        ASSERT_NE(nullptr, older) << c.older;
        EXPECT_NE(id, older->id()) << c.older;
        EXPECT_EQ(HVObjectIndex::instance()->entry_by_name(c.written)->create_function(), older->create_function())
            << c.older;
    }
}

}  // namespace prayerclassnames
