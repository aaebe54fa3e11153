#ifndef HVEXTERNALDB_H
#define HVEXTERNALDB_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One linked copy of a database: its kind and file name. Its shared place
// (a cloud location or a shared folder) is not connected yet, so a copy
// reports that its service cannot be used and sees no writes from elsewhere.
class HVExternalDB : public HVObject {
public:
    HVExternalDB(int dbType, const std::string& fileName);
    HVExternalDB(const HVExternalDB& other);
    ~HVExternalDB() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int db_type() const { return m_dbType; }
    const std::string& file_name() const { return m_fileName; }
    // 0 initialising, 1 service not available, 2 download pending,
    // 3 upload pending, 4 in step.
    virtual int sync_state() const;
    virtual bool changed_elsewhere() const;
    // Files of the shared place still in transfer.
    virtual bool is_downloading() const;
    virtual bool is_uploading() const;
    virtual std::string details_text() const;
    virtual std::string status_text() const;
    // Set when a pull met a copy written by a newer release: the checker
    // shows that synchronisation is paused. Not stored.
    bool db_warning() const { return m_dbWarning; }
    void set_db_warning(bool on) { m_dbWarning = on; }

    HVExternalDB& operator=(const HVExternalDB&) = delete;

private:
    int m_dbType;
    std::string m_fileName;
    std::string m_details;
    bool m_dbWarning;
};

#endif
