#ifndef HVDATABASEIMPL_H
#define HVDATABASEIMPL_H

#include "LibComms/thread/hvmutex.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibDatabase/db/hvdbchecker.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbdefinitions.h"
#include "LibDatabase/db/hvdbevaluation.h"
#include "LibDatabase/db/hvdbfilestore.h"
#include "LibDatabase/db/hvdbindex.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbrecordtransfer.h"
#include "LibDatabase/db/hvdbstepimages.h"
#include "LibDatabase/db/hvlinkedcopies.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvquery.h"
#include "LibDatabase/db/hvspecnameindex.h"
#include "LibDate/date/hvdate.h"

#include <string>
#include <vector>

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

// Moves the file to the first free ".bad" name beside it (kept): recovery
// data that cannot be used now is never deleted.
int keep_file_aside(const std::string& file, std::string& kept);

// The containers a record is filed in for its parent and container tag, kept
// while the tree is rebuilt: a file's records mostly share both with the record
// before them. Filing adds no container, so what was found stays right.
struct HVFilingPlaces {
    const HVDBObject* parent = nullptr;
    std::string tag;
    HVDBContainerBase* tagged = nullptr;
    HVDBContainerBase* ofKind = nullptr;
    HVDBContainerBase* untagged = nullptr;
};

// The private record of HVDatabase. Members go in reverse order, so the
// containers are gone before the object table deletes the records.
class HVDatabaseImpl {
public:
    HVDatabaseImpl();

    HVPtrArrayIndex<int, HVDBObject> m_object;
    HVDBContainer<HVObjectSpec> m_objectSpec;
    HVDBContainer<HVQuery> m_query;
    HVDBContainer<HVDBNote> m_note;
    int m_uniqueId;
    int m_lastFullWrite;
    int m_lastPartialWrite;
    bool m_firstPartialWrite;
    // The session file may end in a cut step (an append failed part-way): it
    // is cut back before the next step is appended.
    bool m_checkSessionTail = false;
    int m_lastStructureChange;
    std::string m_completeFile;
    std::string m_partialFile;
    std::string m_baseFile;
    std::string m_indexFile;
    // The digest of the main file text as this database last read or wrote
    // it whole: the state a new session builds on.
    std::string m_mainDigest;
    // A save wrote the session's steps into the main file: the next step
    // names it.
    bool m_tieToMainFile = false;
    // What this run's steps changed, for an undo or redo of one step.
    HVDBStepImages m_stepImages;
    // Undo and redo always read the database again (the reference for tests).
    bool m_readAgainOnUndo = false;
    bool m_readOnly;
    bool m_isLoaded;
    bool m_isResolved;
    // The main file, its backups, snapshots and the last-known-good copy.
    HVDBFileStore m_store;
    // Where the base copy of the journal lives for the main file.
    std::string base_file_path() const;
    bool m_autoSave;
    std::string m_appType;
    int m_loadID;
    int m_databaseFileVersion;
    std::string m_comment;
    int m_appFileVersion;
    int m_featureCount;
    std::string m_appRelease;
    HVDBIndex m_dbIndex;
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
    // The specs built from their texts, and the definitions files.
    HVDBDefinitions m_definitions;
    // The export and import of whole records.
    HVDBRecordTransfer m_transfer;
    // A scratch copy that only checks a file runs no scripts.
    bool m_scriptsEnabled = true;
    // Data taken over from an older file version: the next full save writes
    // whatever changed, without the entries that nothing reads any more.
    bool m_upgradeWritePending = false;
    // What the next evaluation of all records visits.
    HVDBEvaluation m_evaluation;
    // The change counter when the tree was last rebuilt: a structural change
    // after it (m_lastStructureChange) calls for the next rebuild.
    int m_resolvedAt = -1;
    // m_objectSpec by name.
    HVSpecNameIndex m_specByName;
};

#endif
