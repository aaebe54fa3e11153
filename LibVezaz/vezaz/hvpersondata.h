#ifndef HVPERSONDATA_H
#define HVPERSONDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// The person domain's settings holder: the containers of the people and the
// groups (filled by the database, which owns the records) and the vezaz-wide
// contact URL template, stored among the vezaz's own fields.
class HVPersonData {
public:
    HVPersonData();
    HVPersonData(const HVPersonData&) = delete;
    virtual ~HVPersonData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVVezaz* owner, std::istream* in, std::ostream* out,
                          const std::string& prefix, int version);

    // The template only: the containers belong to their own database.
    HVPersonData& operator=(const HVPersonData& other);
    void clear();

    std::string& contact_url() { return m_contactURL; }
    const std::string& contact_url() const { return m_contactURL; }

    // Shown beside the contact URL fields of the editors.
    static std::string contact_url_help();

    // The vezaz registers both containers with its own record.
    HVDBContainer<HVDPerson> m_people;
    HVDBContainer<HVDGroup> m_groups;

private:
    std::string m_contactURL;
};

#endif
