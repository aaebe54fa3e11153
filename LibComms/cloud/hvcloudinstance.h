#ifndef HVCLOUDINSTANCE_H
#define HVCLOUDINSTANCE_H

#include "LibCore/application/hvcloudplace.h"

#include <iosfwd>
#include <memory>
#include <string>

class HVCloudFile;

// The cloud location of one linked copy: a type letter ('l' share folder, 'g'
// cloud drive, 'i' the other platform's cloud folder, 'n' none) and the data
// file's name, with the cloud file of that kind. Without a cloud file every
// question has its none answer.
class HVCloudInstance : public HVCloudPlace {
public:
    HVCloudInstance();
    ~HVCloudInstance() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int set_file(char type, const std::string& fileName) override;
    // Renames the cloud file only; the location keeps the name it was given.
    void set_name(const std::string& fileName) override;
    std::string status_text() const override;
    std::string location_text() const override;
    int cloud_state() const override;
    bool changed_elsewhere() const override;
    bool is_available() const override;
    bool is_receiving() const override;
    bool is_sending() const override;
    bool needs_sign_in() const override;
    std::string take_remote_text() override;
    int push(const std::string& text) override;

    char file_type() const { return m_fileType; }
    const std::string& file_name() const { return m_fileName; }
    const HVCloudFile* cloud_file() const { return m_cloudFile.get(); }

    HVCloudInstance(const HVCloudInstance&) = delete;
    HVCloudInstance& operator=(const HVCloudInstance&) = delete;

private:
    static std::unique_ptr<HVCloudFile> make_cloud_file(char type);

    std::unique_ptr<HVCloudFile> m_cloudFile;
    char m_fileType;
    std::string m_fileName;
};

#endif
