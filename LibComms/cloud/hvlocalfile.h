#ifndef HVLOCALFILE_H
#define HVLOCALFILE_H

#include "LibComms/cloud/hvcloudfile.h"

#include <iosfwd>
#include <string>

// A data file shared through the share folder: always available, idle.
class HVLocalFile : public HVCloudFile {
public:
    explicit HVLocalFile(const std::string& path);
    ~HVLocalFile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    std::string location_text() const override;

protected:
    HVCloudService* service() const override;
};

#endif
