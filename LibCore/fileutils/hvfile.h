#ifndef HVFILE_H
#define HVFILE_H

#include <cstdint>
#include <iosfwd>
#include <string>

#include "LibDate/date/hvdate.h"

// One file as it was on disk when last read: its cleaned path, its creation and
// modification times (end of time when there is no file) and its size.
class HVFile {
public:
    explicit HVFile(const std::string& path);
    HVFile(const HVFile& other);
    HVFile& operator=(const HVFile& other);
    virtual ~HVFile();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual bool is_directory() const;

    int refresh();
    int set_times(const HVDate& accessTime, const HVDate& modificationTime);

    const std::string& path_name() const { return m_pathName; }
    std::string file_name() const;
    const HVDate& created_time() const { return m_created; }
    const HVDate& modified_time() const { return m_modified; }
    int32_t size() const { return m_size; }

protected:
    std::string m_pathName;

private:
    HVDate m_created;
    HVDate m_modified;
    int32_t m_size;
};

#endif
