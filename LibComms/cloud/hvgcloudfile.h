#ifndef HVGCLOUDFILE_H
#define HVGCLOUDFILE_H

#include "LibComms/cloud/hvcloudfile.h"

#include <iosfwd>
#include <string>

// A data file shared through the cloud drive: its copies lie in the mirror
// folder of HVGCloudService, and its state is that of the web service that
// carries the folder to the drive.
class HVGCloudFile : public HVCloudFile {
public:
    HVGCloudFile();
    ~HVGCloudFile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // A client identifier is set, and listings do not fail.
    bool is_available() const override;
    bool is_receiving() const override;
    bool is_sending() const override;
    bool needs_sign_in() const override;
    // The copy goes into the mirror folder, then the web service is woken.
    int push(const std::string& text) override;
    std::string location_text() const override;

protected:
    HVCloudService* service() const override;
};

#endif
