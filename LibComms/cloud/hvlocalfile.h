/*
 * A cloud file built from a path for data kept in the user's share folder, with its own answers
 * for remote changes, incoming text, pushing, location and status.
 */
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
    bool changed_elsewhere() const override;
    std::string take_remote_text() override;
    int push(const std::string& text) override;
    std::string location_text() const override;
    std::string status_text() const override;
};

#endif
