#ifndef HVEXTERNALDB_H
#define HVEXTERNALDB_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <memory>
#include <string>

class HVCloudPlace;
class HVExternalDBMerge;

// One linked copy of a database: its kind, its file name in the shared place,
// when this computer last wrote it and last replaced its data from it, and,
// for every host whose writes were merged here, the write time merged last.
// The shared place itself comes from the installed maker; without one the
// copy answers as a location with no cloud file. The records decide nothing:
// the database asks them what happened last.
class HVExternalDB : public HVObject {
public:
    HVExternalDB(int dbType, const std::string& fileName);
    // Of kind 0 without a file name: a record about to be read.
    HVExternalDB();
    HVExternalDB(const HVExternalDB& other);
    ~HVExternalDB() override;
    // Copies everything but the shared place: a copy keeps its own.
    HVExternalDB& operator=(const HVExternalDB& other);
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    static int create(HVObject** out, const HVObject* source);

    int db_type() const { return m_dbType; }
    const std::string& file_name() const { return m_fileName; }
    bool is_manual() const { return m_manual; }
    void set_manual(bool manual) { m_manual = manual; }
    // Cloud kinds only: the file is named after the database.
    void set_file_name(const std::string& fileName);
    const HVDate& last_push_time() const { return m_lastPushTime; }
    void set_last_push_time(const HVDate& date) { m_lastPushTime = date; }
    // The last push time becomes now.
    void stamp_push();
    const HVDate& last_rep_time() const { return m_lastRepTime; }
    // The last complete reload becomes now.
    void mark_replaced();
    const std::string& details() const { return m_details; }
    // An empty text keeps the old one.
    void set_details(const std::string& text);
    // Set when a pull met a copy written by a newer release: the copy is
    // never written while it is set, forced or not. Not stored.
    bool db_warning() const { return m_dbWarning; }
    void set_db_warning(bool on) { m_dbWarning = on; }

    // Merge records, one per writing host.
    int merge_count() const { return m_merge.size(); }
    const HVExternalDBMerge* merge_at(int index) const;
    const HVDate& merge_time(const std::string& host) const;
    void record_merge(const HVDate& writeTime, const std::string& host);
    // The copy holds something this database has not taken in.
    bool has_new_data(const HVDate& theirWrite, const HVDate& lastPush, const std::string& theirHost) const;
    bool is_newer_than_syncs(const HVDate& date) const;

    // The shared place, asked for this copy.
    bool is_available() const;
    virtual bool is_downloading() const;
    virtual bool is_uploading() const;
    // 0 sign-in needed, 1 not available, 2 download pending, 3 upload
    // pending, 4 idle.
    virtual int sync_state() const;
    virtual bool changed_elsewhere() const;
    // Another computer's copy of the database text, handed over once.
    std::string take_new_data();
    // A pending upload does not hold a push back.
    bool is_ready_to_push() const;
    int push(const std::string& text);

    virtual std::string status_text() const;
    virtual std::string details_text() const;

    // What a pull said last of a copy it passed over; true when this reason
    // differs from it, so that each reason is said once.
    bool note_skip(const std::string& reason);
    bool skipped_for(const std::string& reason) const { return reason == m_skipReason; }
    void clear_skip() { m_skipReason.clear(); }

private:
    // Drops records without host or valid time, and those older than a week.
    void prune_merges();
    void bind_place();

    int m_dbType;
    bool m_manual;
    std::string m_fileName;
    HVPtrArray<HVExternalDBMerge> m_merge;
    HVDate m_lastPushTime;
    HVDate m_lastRepTime;
    std::unique_ptr<HVCloudPlace> m_file;
    std::string m_details;
    bool m_dbWarning;
    std::string m_skipReason;
};

#endif
