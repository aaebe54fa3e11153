#ifndef HVDJOURNAL_H
#define HVDJOURNAL_H

#include "LibVezaz/vezaz/hvdentry.h"

#include <iosfwd>
#include <string>

class HVObject;

// A dated note: in the prayer program an update of a prayer. Its text is the
// entry's summary and details, its date the entry's time slot.
class HVDJournal : public HVDEntry {
public:
    HVDJournal();
    explicit HVDJournal(const HVDEntry& source);
    HVDJournal(const HVDJournal& source);
    HVDJournal& operator=(const HVDJournal&) = delete;
    ~HVDJournal() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    char kind() const override;

    static int create(HVObject** out, const HVObject* source);
    // The source may be an entry of another kind (an event turned into a note).
    void assign(const HVDEntry& source);
    // "summary: details", or whichever of the two is not empty.
    std::string full_text() const;

private:
    // The whole text and the date that blocks before entry fields kept.
    int serialise_old_fields(std::istream* in, std::ostream* out, const std::string& prefix);
};

#endif
