#ifndef HVLINKEDCOPIES_H
#define HVLINKEDCOPIES_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDatabaseImpl;

// A database's linked copies (a share folder, a cloud drive): the list of
// copies its header holds, the newest write taken in, the step of the pull
// under way, and the passes that write the whole database to the copies and
// take in what other computers wrote (replacing the data here, or merging it
// record by record). Every step goes to the "cloud" log.
class HVLinkedCopies {
public:
    // copies_state when every copy is in step.
    static const int kInStep = 4;

    HVLinkedCopies();
    // The database the copies belong to; set once, by the database.
    void set_database(HVDatabase* database, HVDatabaseImpl* impl);
    std::ostream& dump(std::ostream& out, int indent) const;

    // Forgets every copy and the pull step; the newest write taken in stays.
    void clear();
    // The other's copies, as copies of their own.
    void copy_from(const HVLinkedCopies& other);

    HVPtrArray<HVExternalDB>& copies() { return m_copies; }
    const HVPtrArray<HVExternalDB>& copies() const { return m_copies; }
    HVExternalDB* at(int index) const;
    HVExternalDB* find(int dbType) const;
    // Every copy of the kind; of every kind for a negative one.
    void remove(int dbType);
    // A new copy of the kind at fileName, and then (mode) written to (0),
    // pulled from without replacing anything here (1), or every copy pulled.
    int link_external(int dbType, const std::string& fileName, int mode, HVExternalDB** out);
    // remove, and the header changed.
    int remove_external_dbs(int dbType);

    // 0 before any pull, 1 pulling, 2 replaced from a copy, 3 merged.
    int pull_step() const { return m_syncState; }
    // The most urgent state of the copies: unavailable, initialising, upload,
    // download, else in step.
    int copies_state() const;
    bool changed_elsewhere() const;
    bool busy() const;
    // Every copy in step and unchanged elsewhere; or, with graceSeconds above
    // 0, so long since the program started.
    bool linked_copies_settled(int graceSeconds) const;
    // There are copies, and the data changed since the last full write.
    bool linked_copies_behind() const;
    // Each copy's details and status, then the "cloud" log.
    std::string report() const;

    // A save names the copies after the file; a stamping save records its
    // write time in every copy it is about to write.
    void stamp(const std::string& fileName, bool stampWrite, bool allLinks, const HVDate& writeTime);

    int write(HVExternalDB* copy, bool force);
    int write_all(bool includeManual, bool force);
    int pull_all(bool allowReplace);
    int pull(HVExternalDB* copy, bool allowReplace, std::string& details);

    HVLinkedCopies(const HVLinkedCopies&) = delete;
    HVLinkedCopies& operator=(const HVLinkedCopies&) = delete;

private:
    HVDatabase* m_database = nullptr;
    HVDatabaseImpl* m_impl = nullptr;
    HVPtrArray<HVExternalDB> m_copies;
    HVDate m_lastSyncIn;
    int m_syncState = 0;
};

#endif
