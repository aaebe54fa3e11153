#ifndef HVDBINDEX_H
#define HVDBINDEX_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDBTransaction;

// The transaction index of a database session: the undo and redo ledger of
// the labelled steps of its session file. Step i has id i and is applied,
// undone or abandoned; the save mark says how many steps the main file holds.
// Every change is appended to the index file as one entry ("T:" for a step,
// "I:" for the save mark); the last entry of an id wins when it is read back.
// A new step is made in memory and its entries wait until write_pending, so
// that a commit can put its session step on disk before its index entry.
class HVDBIndex : public HVObject {
public:
    HVDBIndex();
    HVDBIndex(const HVDBIndex& other);
    ~HVDBIndex() override;
    HVDBIndex& operator=(const HVDBIndex& other);
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    static int create(HVObject** out, const HVObject* source);

    // Empties the index completely, its file name too.
    void reset(bool clearReadEntries);
    // Deletes every step and the save mark; the file is left alone.
    int clear();
    // An empty name switches all file work off.
    int set_file_name(const std::string& fileName);
    const std::string& file_name() const { return m_fileName; }

    // A new applied step named "<id>:<label>"; every undone step becomes
    // abandoned. Only memory changes: write_pending puts it on disk.
    int add_transaction(const std::string& label, std::string& name, int fileVersion);
    // Appends the entries of the changes not yet written and syncs the file.
    // A failure keeps them waiting for the next call.
    int write_pending();
    // The same for a commit whose step the session holds, synced and sealed:
    // appended without a sync once the file's name and earlier entries are on disk.
    int write_step_entry();
    // Takes back the changes not yet written, newest first.
    void cancel_pending();
    bool has_pending() const { return !m_pending.empty(); }
    // The newest applied step, or the applied step of that id, becomes undone;
    // the oldest undone one becomes applied again. Written at once; a change
    // that cannot be written is taken back.
    int undo_step();
    int undo_step(int id);
    int redo_step();
    // The number of steps becomes the save mark, written at once, with the
    // digest of the main file text that the save wrote: the journal belongs
    // to that file.
    int mark_saved(const std::string& mainDigest = std::string());
    // The digest the last save mark carried; empty when none did.
    const std::string& main_digest() const { return m_mainDigest; }
    // Before a save replaces the main file: the digest of the text it writes
    // and the number of steps it holds, appended and synced. A crash before
    // the save mark then still shows which file the journal belongs to.
    int note_saving(const std::string& mainDigest);
    // The main file is the one a save noted since the last mark wrote,
    // though its mark never landed: the mark is taken as made (memory only).
    bool take_noted_save(const std::string& mainDigest);
    // Steps below the floor are out of reach of undo and redo: the state
    // undo reads again already holds them (the main file, when no base copy
    // holds the state before the first step). Memory only.
    void set_undo_floor(int floor) { m_undoFloor = floor; }
    int undo_floor() const { return m_undoFloor; }
    // Rebuilds the index from its file. A missing file leaves it as it is; a
    // last entry that a crash cut short is left out (its change never
    // completed) and the file is rewritten whole before the next append.
    int read();

    bool can_undo() const;
    bool can_redo() const;
    std::string undo_label() const;
    std::string redo_label() const;
    // The newest applied step's id and the oldest undone one's at or above
    // the floor; -1 for none.
    int last_applied() const;
    int first_undone() const;
    // The status of a step; 0 for an id the index does not know.
    int status_at(int id) const;
    // The index knows the step and it is applied.
    bool is_applied(int id) const;
    int last_save() const { return m_lastSave; }
    // Whether a step the main file holds was undone or redone since the last
    // save mark: the main file then holds it otherwise than the index has it.
    bool changed_since_save() const;
    int size() const;
    int transaction_count() const { return size(); }
    const HVDBTransaction* transaction_at(int id) const;

private:
    // A change waiting for its entry: a step's status (with the status it
    // had before, -1 for a new step) or the save mark.
    struct Pending {
        int id;
        int previousStatus;
    };
    static const int kSaveMark = -1;

    int change_status(int id, int from, int to);
    int write_or_take_back();
    void forget_pending();
    void add_step(HVDBTransaction* step);
    int write_entries(bool synced, bool restorable = false);
    int entry_text(const Pending& change, std::string& text) const;
    int ledger_text(std::string& text) const;
    int step_entries_text(const std::vector<int>& status, std::vector<int>& written, std::string& text) const;
    int step_entry_text(int id, int stepStatus, std::string& text) const;
    struct NotedSave;
    int noted_save_text(const NotedSave& noted, std::string& text) const;
    int saved_status(int id) const;
    std::vector<int> statuses() const;
    int take_entry(const std::string& tag, const std::string& block);

    std::string m_fileName;
    HVPtrArray<HVDBTransaction> m_transaction;
    int m_lastSave;
    int m_fileVersion;
    std::vector<Pending> m_pending;
    // The file may end in a cut entry: the next write replaces it whole.
    bool m_rewrite;
    // The last write was not synced and a load could not restore it: the next
    // synced one syncs the folder too, which may not yet hold the file's name.
    bool m_unsynced = false;
    int m_undoFloor = 0;
    std::string m_mainDigest;
    // A save noted before it replaced the main file: the steps it holds, the
    // digest of its text and the status of each step then.
    struct NotedSave {
        int lastSave;
        std::string digest;
        std::vector<int> status;
    };
    // The status of each step when the last save mark was made (the main
    // file holds the steps so), and those before each mark still waiting to
    // be written (a mark taken back restores them).
    std::vector<int> m_savedStatus;
    std::vector<std::vector<int>> m_savedStatusBefore;
    // Every save noted since the last mark, oldest first: any of them may be
    // the one whose rename reached the disk.
    std::vector<NotedSave> m_notedSaves;
};

#endif
