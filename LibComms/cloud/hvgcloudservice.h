#ifndef HVGCLOUDSERVICE_H
#define HVGCLOUDSERVICE_H

#include "LibComms/cloud/hvcloudservice.h"

#include <iosfwd>
#include <string>

class HVGoogleService;

// Shares data files through the cloud drive. It never talks to the drive:
// its shared place is a local mirror folder, which the cloud-drive web
// service (HVGoogleService) keeps in step with the drive. No index file is
// made before the drive has been listed and its copies fetched: an empty
// one made sooner would be uploaded over the drive's. Used on the GUI thread
// only; it has no thread.
class HVGCloudService : public HVCloudService {
public:
    // Tests give a mirror and a web service of their own; the program's are
    // cache_folder() and HVGoogleService::instance().
    explicit HVGCloudService(const std::string& mirror = cache_folder(), HVGoogleService* web = nullptr);
    ~HVGCloudService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int write_file(const std::string& fileName, const std::string& text) override;
    std::string file_path(const std::string& fileName) const override;
    std::string index_path() const override;
    int refresh() override;
    // Not before the drive was listed and its copies fetched: an empty index
    // made here would go up over the drive's.
    bool index_writable() const override;

    static HVGCloudService* instance();
    // The cache folder's "GoogleDrive" folder.
    static std::string cache_folder();
    // The name inside the mirror folder; empty for a name that would leave it.
    std::string mirror_path(const std::string& name) const;
    int ensure_cache_folder() const;

private:
    bool drive_settled() const;

    std::string m_mirror;
    HVGoogleService* m_web;
};

#endif
