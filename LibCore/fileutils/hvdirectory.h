#ifndef HVDIRECTORY_H
#define HVDIRECTORY_H

#include <string>
#include <vector>

#include "LibCore/fileutils/hvfile.h"
#include "LibCore/ptrarray/hvptrarray.h"

// A folder whose entries matching its name patterns are listed as children
// (files and folders; a child folder is listed, not scanned).
class HVDirectory : public HVFile {
public:
    explicit HVDirectory(const std::string& path);
    ~HVDirectory() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool is_directory() const override;

    // The filter holds wildcard patterns separated by commas; empty lists all.
    int scan(const std::string& filter, bool recursive);
    int rescan(bool recursive);
    int read_entries(const std::string& folder, const std::vector<std::string>& patterns, bool recursive);

    int size() const { return m_file.size(); }
    HVFile* file_at(int index) const;

    HVDirectory(const HVDirectory&) = delete;
    HVDirectory& operator=(const HVDirectory&) = delete;

private:
    std::string m_filter;
    HVPtrArray<HVFile> m_file;
};

#endif
