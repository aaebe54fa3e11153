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

    HVExternalDB& operator=(const HVExternalDB&) = delete;

private:
    int m_dbType;
    std::string m_fileName;
    std::string m_details;
};

#endif
