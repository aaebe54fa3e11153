#ifndef HVWEBFILE_H
#define HVWEBFILE_H

#include "LibCore/fileutils/hvfile.h"

#include <iosfwd>
#include <string>

class QByteArray;

// One file of a folder mirrored with a web store, with its transfer state.
class HVWebFile : public HVFile {
public:
    enum State { WebInStep = 0, WebUploadDue, WebUploading, WebDownloadDue, WebDownloading, WebMissing };

    explicit HVWebFile(const HVFile& entry);
    ~HVWebFile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // The folder entry seen by a rescan; an upload falls due when it changed
    // by more than a second since the last decision, or when forced.
    int mark_changed(const HVFile& entry, bool force, const HVDate& lastSync);
    // A store item of this name seen by a listing.
    int note_remote(const std::string& id, const HVDate& remoteDate);
    // What the store copy's content must be: its size (-1 unknown) and MD5 in
    // hex ("" unknown). A download that differs was cut short or spoilt.
    void set_remote_content(long long size, const std::string& md5);
    bool is_remote_content(long long size, const std::string& md5) const;
    long long remote_size() const { return m_remoteSize; }
    // The downloaded content becomes the local file, dated as the store copy.
    int store_download(const QByteArray& bytes);
    // The same once the content is in place at the file's path.
    int took_download();
    // A download that could not be kept: in step until the next listing,
    // which makes it due again, so that it keeps no other file waiting.
    void set_aside();

    const std::string& id() const { return m_id; }
    void set_id(const std::string& id) { m_id = id; }
    int state() const { return m_state; }
    const HVDate& remote_date() const { return m_remoteDate; }

    bool is_upload_due() const { return m_state == WebUploadDue; }
    bool is_uploading() const { return m_state == WebUploading; }
    bool is_download_due() const { return m_state == WebDownloadDue; }
    bool is_downloading_or_due() const { return m_state == WebDownloadDue || m_state == WebDownloading; }
    bool is_missing() const { return m_state == WebMissing; }

    void set_in_step() { m_state = WebInStep; }
    void set_upload_due() { m_state = WebUploadDue; }
    void set_uploading() { m_state = WebUploading; }
    void set_download_due() { m_state = WebDownloadDue; }
    int set_downloading();
    void set_missing(bool missing);
    // Uploads that failed one after another; answers the new count.
    int note_upload_failure() { return ++m_uploadFailures; }
    void clear_upload_failures() { m_uploadFailures = 0; }

private:
    int m_state;
    HVDate m_localSync;
    HVDate m_remoteDate;
    std::string m_id;
    long long m_remoteSize;
    std::string m_remoteMd5;
    int m_uploadFailures;
};

#endif
