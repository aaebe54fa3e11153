#ifndef HVDBJOURNAL_H
#define HVDBJOURNAL_H

#include "LibDatabase/db/journal/hvdbindex.h"
#include "LibDatabase/db/journal/hvdbstepimages.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The journal of a database file: the session file (".bpu") that every
// committed step is appended to, its index (".hvdbindex") of the steps'
// states and save marks, the base copy (".hvdbbase") that holds the state
// before the first step, and the digest that ties them to the main file text
// they build on; with what this run's steps changed, for undo and redo. It
// knows nothing of records: the database writes and reads the steps' texts
// through the callbacks it hands in, and decides when the main file holds
// what the journal holds.
class HVDBJournal {
public:
    // Writes the text of the next step into step: the magic and version lines
    // first when startOfSession, a labelled step's "Transaction" entry (its
    // id taken from the index), then the records changed since the last step.
    using StepWriter = std::function<int(std::string& step, bool startOfSession)>;
    // Reads the session's text over the records in memory.
    using SessionReader = std::function<int(const std::string& session)>;

    // The names of the journal's files, as a rename takes them along.
    struct Files {
        std::string session;
        std::string index;
        std::string base;
    };

    // What a replay did: whether it read a session, and whether the records
    // must be read again from the base (a step the main file holds was undone
    // after its save, so the main file is no longer the state to build on).
    struct Replay {
        bool read = false;
        bool fromBase = false;
    };

    HVDBJournal();
    std::ostream& dump(std::ostream& out, int indent) const;

    // The session file of a database file; empty for none.
    static std::string session_path_for(const std::string& mainFile);

    // Names the files after the main file. An empty name forgets the session
    // and the base's place; the index and the base in use keep theirs.
    void set_files(const std::string& mainFile);
    // No file names and no steps (they were the file's): the next load reads
    // its own index, and the next step starts a new session.
    void forget_files();
    // As new: no names, no steps, nothing noted.
    void reset();
    // The other's names and index (a copy of the database's header).
    void copy_from(const HVDBJournal& other);
    Files files() const;
    // After a rename of the main file (set_files with the new name), the
    // journal's files of the old names move to the new ones.
    int move_files_from(const Files& old);

    const std::string& session_path() const { return m_partialFile; }
    const std::string& index_path() const { return m_indexFile; }
    // The base in use; empty when the main file stands in for it.
    const std::string& base_file() const { return m_baseFile; }
    // Where the base of the main file lives, in use or not.
    std::string base_path() const;
    HVDBIndex& index() { return m_dbIndex; }
    const HVDBIndex& index() const { return m_dbIndex; }
    bool has_steps() const { return m_dbIndex.size() > 0; }
    HVDBStepImages& step_images() { return m_stepImages; }

    // The digest of the main file text as the database last read or wrote it
    // whole: the state a new session builds on; empty for no main file yet.
    void set_main_digest(const std::string& digest) { m_mainDigest = digest; }
    const std::string& main_digest() const { return m_mainDigest; }

    // The next step starts a new session file.
    void new_session();
    // Deletes the session file; the next step starts a new one.
    int discard_session();

    // Appends one committed step: a session that this load kept without
    // replaying it goes aside (keep_aside) and a new one starts; a session
    // that memory holds is first cut back to its committed steps where it
    // may end in a torn one. The step is written by write, sealed, appended
    // and synced, and only then is its index entry appended (unsynced: a load
    // restores it from the seal). A step that fails anywhere leaves no entry
    // and no id taken; the next step cuts away whatever of it reached the file.
    int append_step(const StepWriter& write);

    // Reads the session (if there is one) with read, once it is known to
    // belong to the main file as it was read; index entries that were lost
    // are made again from the session's steps (read-only in memory alone). A session that is not one is refused unless it
    // holds nothing, when it goes (read-only: stays). The first replay of a
    // load takes up the base, or makes the main file stand in for it.
    int replay(bool readOnly, int fileVersion, const SessionReader& read, Replay& done);

    // A new file: the text of the empty database is the base, so that undo
    // reaches the steps taken before the first save.
    int write_base(const std::string& text);
    // Before a save replaces the main file: the base is made where it must be
    // (the new text while there are no steps; the main file as it is now when
    // steps were taken without one), synced. made is false when no file holds
    // the state before the first step: undo then reaches back only to this save.
    int make_base(const std::string& mainFile, const std::string& text, bool& made);
    // Whether the next make_base copies the main file.
    bool base_is_copied() const { return m_baseFile.empty() && has_steps(); }
    // A base copied from a main file that proved not to be this program's
    // goes, so that neither undo nor a later open takes it up.
    int drop_base();
    // Tells the index which text is about to replace the main file; a note
    // that cannot be written does not stop the save.
    void note_saving(const std::string& digest);
    // The main file holds every step, in the text of the digest: the save
    // mark, and the next step names the new text.
    int mark_saved(const std::string& digest);
    // Undo reaches back only to the last save. True when a base was in use:
    // it no longer belongs to a reachable state, and its file must go.
    bool reach_back_to_last_save();

    // What undo and redo read the records again from: the base, else the
    // main file; and whether steps the main file holds are then skipped.
    std::string rebuild_source(const std::string& mainFile) const;
    bool replays_over_main_file() const;
    // The step an undo takes back and the one a redo brings back; -1 for none.
    int step_to_undo() const { return m_dbIndex.last_applied(); }
    int step_to_redo() const { return m_dbIndex.first_undone(); }
    // The records of a step of this run, to put back in place of a full
    // read; null when it is not known or every undo reads in full.
    const std::vector<HVDBStepImages::Record>* images_of(int step) const;
    // Undo and redo read the base and replay every applied step even where
    // putting back the step's records alone gives the same: the reference
    // the quick way is held against.
    void read_again_on_undo(bool always) { m_readAgainOnUndo = always; }
    // The step's new state, written to the index at once; a change that
    // cannot be written is taken back.
    int undo_step(int step);
    int redo_step();

    // Whether the steps of the session are in memory: none are on disk, or
    // this load read them (a session kept but not replayed is not).
    bool in_memory() const;
    // Once the main file holds what memory holds, the session, its index and
    // the base go. Told otherwise, or with a session that memory does not
    // hold, every file stays for the next open.
    int retire(bool mainFileHoldsMemory);
    // The session, its index and the base go aside as ".bad", kept, and the
    // index forgets its steps: they belong to data that is not in memory.
    // keptSession is the session's new name (unchanged when there was none).
    int keep_aside(std::string& keptSession);

    HVDBJournal(const HVDBJournal&) = delete;
    HVDBJournal& operator=(const HVDBJournal&) = delete;

private:
    int prepare_append(bool& startOfSession);
    void tie_to_main_file(std::string& step, bool startOfSession) const;
    bool belongs_to_main_file(const std::string& session);
    bool restore_index_entries(bool readOnly, int fileVersion, const std::string& session, bool indexLost);
    void take_up_base(bool rebuiltIndex);
    bool holds_step_taken_back() const;

    std::string m_mainFile;
    bool m_firstPartialWrite = true;
    // The session file may end in a cut step (an append failed part-way): it
    // is cut back before the next step is appended.
    bool m_checkSessionTail = false;
    std::string m_partialFile;
    std::string m_baseFile;
    std::string m_indexFile;
    std::string m_mainDigest;
    // A save wrote the session's steps into the main file: the next step
    // names it.
    bool m_tieToMainFile = false;
    // Memory holds the steps of the session file: this run appended to it,
    // or this load replayed it.
    bool m_sessionHeld = false;
    // Undo and redo always read the database again (the reference for tests).
    bool m_readAgainOnUndo = false;
    HVDBIndex m_dbIndex;
    HVDBStepImages m_stepImages;
};

#endif
