#ifndef HVICLOUDSERVICE_H
#define HVICLOUDSERVICE_H

#include "LibComms/cloud/hvcloudservice.h"

#include <iosfwd>
#include <string>

// Shares data files through the other platform's cloud folder, refreshed by a
// thread of its own. This platform has no such folder: the service names no
// paths, reads and writes nothing, and starts no thread.
class HViCloudService : public HVCloudService {
public:
    HViCloudService();
    ~HViCloudService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int write_file(const std::string& fileName, const std::string& text) override;
    std::string file_path(const std::string& fileName) const override;
    std::string index_path() const override;
    int refresh_locked() override;

    static HViCloudService* instance();
    // The name inside the cloud folder; empty on this platform.
    static std::string cloud_path(const std::string& name);
};

#endif
