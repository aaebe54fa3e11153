#ifndef HVCLOUDFILE_H
#define HVCLOUDFILE_H

#include <iosfwd>
#include <string>

// The data file of a cloud location, as its service sees it. This base is a
// place of no kind: idle, it takes nothing and accepts any push. Each kind
// forwards to its service's instance.
class HVCloudFile {
public:
    HVCloudFile();
    virtual ~HVCloudFile();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // The name without its folder.
    virtual void set_name(const std::string& path);
    virtual bool is_available() const;
    virtual bool is_receiving() const;
    virtual bool is_sending() const;
    virtual bool needs_sign_in() const;
    virtual bool changed_elsewhere() const;
    virtual std::string take_remote_text();
    virtual int push(const std::string& text);
    virtual std::string location_text() const;
    virtual std::string status_text() const;

    // 1 unavailable, 0 sign-in needed, 2 receiving, 3 sending, 4 idle: the
    // first that holds.
    int cloud_state() const;
    const std::string& file_name() const { return m_fileName; }

    HVCloudFile(const HVCloudFile&) = delete;
    HVCloudFile& operator=(const HVCloudFile&) = delete;

private:
    std::string m_fileName;
};

#endif
