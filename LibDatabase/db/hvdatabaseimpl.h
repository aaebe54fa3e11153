#ifndef HVDATABASEIMPL_H
#define HVDATABASEIMPL_H

#include "LibComms/thread/hvmutex.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibDatabase/db/hvdatabaseworker.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/hvdbevaluation.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/spec/hvspecnameindex.h"
#include "LibDate/date/hvdate.h"

#include <deque>
#include <string>
#include <vector>

class HVDatabase;
class HVDatabaseImpl;
class HVDBActionMgr;
class HVDBContainerBase;
class HVDBObject;

// Tags and names the database files its records under.
namespace hvdbtags {
inline const std::string kDatabase = "DB";
inline const std::string kSpecs = "OS";
inline const std::string kQueries = "QU";
inline const std::string kNotes = "NO";
// The database's container of all records of one container tag.
inline const std::string kAllOfKind = "DB:";
inline const std::string kDefaultSpec = "Default";
inline const std::string kTopLevelSpec = "TopLevel";
// Note activity: closed, or active and deleted once used.
const int kNoteClosed = 2;
const int kNoteUsedOnce = 0;
}  // namespace hvdbtags

// A change refused because the database was opened read-only, with the words
// the user sees.
int refuse_read_only(const std::string& location);

// Whether an id is one a record may have, and the refusal of one that is not
// (where says whose id it is).
bool is_record_id(int id);
int refuse_record_id(int id, const char* where);

// The status of a call, also of a severe failure that it threw.
template <class Call>
int guarded_status(Call call) {
    try {
        return call();
    } catch (const HVErrDetails&) {
        return current_error_status();
    }
}

// Nothing read counts as changed: the write marks start after it, and the
// file's identity is taken at them.
void mark_all_written(HVDatabaseImpl& impl);


// The containers a record is filed in for its parent and container tag.
struct HVFilingPlace {
    const HVDBObject* parent = nullptr;
    std::string tag;
    HVDBContainerBase* tagged = nullptr;
    HVDBContainerBase* ofKind = nullptr;
    HVDBContainerBase* untagged = nullptr;
};

// Those places, kept while the tree is rebuilt: a file's records mostly share
// both with the record before them, or else with the one before that (a
// prayer, its update, the next prayer). Filing adds no container, and finding
// a parent's containers touches no other record's, so what was found stays right.
struct HVFilingPlaces : HVFilingPlace {
    // The places found for the parent filed into before the current one.
    HVFilingPlace before;
    // The database's container of all records of each of the first few tags
    // met (a file's records take turns between a few: a prayer, its updates).
    std::vector<std::pair<std::string, HVDBContainerBase*>> ofKinds;
};

// Files a record below its parent's containers: the tagged one, the
// database's "DB:" one for the tag and the parent's untagged one, looked up
// unless places holds them for the same parent and tag.
int file_in_containers(const HVDatabase& database, HVDBObject* record, HVDBObject* parent, HVFilingPlaces& places);

// What a fit of a record's children gathers: the spec's definitions, their
// member tags and the children of each. Kept for each depth of the fit (a
// child's fit runs inside its parent's), so that a load makes it once per
// depth instead of once per record with children.
struct HVFitScratch {
    std::vector<const HVObjectSpecChild*> definitions;
    std::vector<const std::string*> tags;
    std::vector<std::vector<HVDBObject*>> children;
};

// The private record of HVDatabase. Members go in reverse order, so the
// containers are gone before the object table deletes the records.
class HVDatabaseImpl {
public:
    explicit HVDatabaseImpl(HVDatabase& database);
    // Deletes every record of the table at once: those of a spec let go of
    // its definitions together.
    void delete_records();
    // Before the records go together: lets go of the variables they have not made.
    void drop_waiting_variables();

    HVPtrArrayIndex<int, HVDBObject> m_object;
    HVDBContainer<HVObjectSpec> m_objectSpec;
    HVDBContainer<HVQuery> m_query;
    HVDBContainer<HVDBNote> m_note;
    int m_uniqueId;
    int m_lastFullWrite;
    int m_lastPartialWrite;
    int m_lastStructureChange;
    std::string m_completeFile;
    bool m_readOnly;
    bool m_isLoaded;
    bool m_isResolved;
    // The main file, its backups, snapshots and the last-known-good copy.
    HVDBFileStore m_store;
    bool m_autoSave;
    std::string m_appType;
    int m_loadID;
    int m_databaseFileVersion;
    std::string m_comment;
    int m_appFileVersion;
    int m_featureCount;
    std::string m_appRelease;
    // The session, its index and base copy, and the tie to the main file.
    HVDBJournal m_journal;
    HVDBChecker m_checker;
    HVLinkedCopies m_linked;
    HVDate m_writeTime;
    std::string m_writeHost;
    std::string m_noteURL;
    bool m_backgroundSignal;
    HVMutex m_signalMutex;
    bool m_pauseBackground;
    HVDBActionMgr* m_actionMgr;
    // How deep spec application has gone down the children.
    int m_applyDepth;
    // The scratch of the children's fit at each depth, from the first; a
    // deque, so that a deeper one made leaves the others where they are.
    std::deque<HVFitScratch> m_fitScratch;
    // The specs built from their texts, and the definitions files.
    HVDBDefinitions m_definitions;
    // The export and import of whole records.
    HVDBRecordTransfer m_transfer;
    // A scratch copy that only checks a file runs no scripts.
    bool m_scriptsEnabled = true;
    // Data taken over from an older file version: the next full save writes
    // whatever changed, without the entries that nothing reads any more.
    bool m_upgradeWritePending = false;
    // A merge or replace from a linked copy is in memory and not yet in the
    // main file: no step can hold it (records renumbered, the copy's change
    // stamps kept), so it reaches the disk only through a full save whole.
    bool m_mergeUnsaved = false;
    // What the next evaluation of all records visits.
    HVDBEvaluation m_evaluation;
    // The change counter when the tree was last rebuilt: a structural change
    // after it (m_lastStructureChange) calls for the next rebuild.
    int m_resolvedAt = -1;
    // No record was added, moved or deleted since the tree was last rebuilt.
    bool tree_stands() const { return m_resolvedAt >= 0 && m_lastStructureChange <= m_resolvedAt; }
    // m_objectSpec by name.
    HVSpecNameIndex m_specByName;
    // The parts that work on the tables above.
    HVDBSpecTable m_specTable;
    HVDBQueryNoteTable m_queryNotes;
    HVDBTree m_tree;
    HVDBChanges m_changes;
    HVDBScripts m_scripts;
    HVDBSession m_session;
    HVDBFileFormat m_fileFormat;
    // Last, so that it goes first: the database stops it before.
    HVDatabaseWorker m_worker;
};

#endif
