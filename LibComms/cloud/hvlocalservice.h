#ifndef HVLOCALSERVICE_H
#define HVLOCALSERVICE_H

#include "LibComms/cloud/hvcloudservice.h"

#include <iosfwd>
#include <string>

// Shares data files through a folder the user chooses, the same one on every
// computer ("CloudShareDir"). Used on the GUI thread; it has no service thread,
// and its reads and writes of the folder, which may be a network mount that
// hangs, run on a pass's thread waited for a limited time.
class HVLocalService : public HVCloudService {
public:
    // Tests make services of their own; the program uses the instance.
    HVLocalService();
    ~HVLocalService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int write_file(const std::string& fileName, const std::string& text) override;
    std::string file_path(const std::string& fileName) const override;
    std::string index_path() const override;
    int refresh() override;

    static HVLocalService* instance();
    static void load_share_folder();
    // The user's choice: a folder, or a file inside it (kept as the bookmark).
    // A refused setting changes neither the folder nor the service's index. While
    // a pass that hangs on the old folder holds the index, the user is told and the
    // service moves at its next pass.
    static void set_share_folder(const std::string& path);
    static std::string share_folder();
    // The name inside the share folder; empty without a folder, when the
    // folder is missing, or for a name that would leave it.
    static std::string share_path(const std::string& name);
};

#endif
