#ifndef HVCFILE_H
#define HVCFILE_H

#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"

#include <cstddef>
#include <iosfwd>
#include <string>

// One record of a shared place's index: one data file as written by one
// computer, whose copy lies beside the index under the computer's host label,
// "@" and the file name. Records are only ever added and updated.
class HVCFile : public HVObject {
public:
    HVCFile();
    HVCFile(const HVCFile& other);
    // This computer's first write of the file: every time is now.
    HVCFile(const std::string& fileName, const std::string& host);
    ~HVCFile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);
    static std::string host_file_name(const std::string& fileName, const std::string& host);
    // 1 when a sorts after b: by host, then by file name, byte by byte.
    static int greater(const HVCFile* a, const HVCFile* b);

    void stamp_write();
    // The own copy's modification time, when later than the write's stamp (a
    // share on another machine keeps that machine's clock), so that the copy
    // just written is not taken for a change.
    void note_copy_time(const HVDate& modified);
    // Reads the copy at the path (a regular file of at most maxBytes) into the
    // pending text when it changed since the last read; a copy that is missing
    // or cannot be read changes nothing, the latter an error.
    int read_if_changed(const std::string& path, size_t maxBytes);
    bool has_pending_text() const { return !m_pendingText.empty(); }
    std::string take_pending_text();
    void reset_read_state();

    bool same_file(const HVCFile& other) const;
    bool matches(const std::string& fileName, const std::string& host) const;
    void copy_write_times(const HVCFile& other);

    bool is_active() const { return m_active; }
    void set_active(bool active) { m_active = active; }
    const std::string& file_name() const { return m_fileName; }
    const std::string& host() const { return m_host; }
    const std::string& host_file() const { return m_hostFile; }
    const HVDate& last_write() const { return m_lastWrite; }
    const HVDate& last_modified() const { return m_lastModified; }
    const HVDate& expire() const { return m_expire; }

    static const long long kExpireSeconds = 604800;

private:
    std::string m_fileName;
    std::string m_host;
    std::string m_hostFile;
    HVDate m_lastWrite;
    HVDate m_lastRead;
    HVDate m_lastModified;
    HVDate m_expire;
    bool m_active;
    std::string m_pendingText;
};

#endif
