#ifndef HVDRIVEDOWNLOAD_H
#define HVDRIVEDOWNLOAD_H

#include "LibCore/fileutils/hvsavefile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>

#include <cstddef>
#include <string>

class QNetworkReply;

// The body of one download from the drive, streamed as it arrives into a
// temporary file beside the file it is for, never held whole in memory. A
// body over the cap stops the transfer; an answer that is no content (an
// error) is kept in memory, as far as a short one goes. A child of its reply:
// what commit did not put in place goes with it.
class HVDriveDownload : public QObject {
    Q_OBJECT

public:
    HVDriveDownload(QNetworkReply* reply, const std::string& path, size_t maxBytes);
    ~HVDriveDownload() override;

    // The download of the reply, or null.
    static HVDriveDownload* of(QNetworkReply* reply);

    // Takes what is left of the body; called once the reply has finished.
    void take_rest();
    bool too_large() const { return m_tooLarge; }
    long long size() const { return m_size; }
    std::string md5() const;
    // The body of an answer that is no content.
    const QByteArray& error_body() const { return m_errorBody; }
    // The content becomes the file at the path, whole, or an error is reported
    // with the reason.
    int commit();

    HVDriveDownload(const HVDriveDownload&) = delete;
    HVDriveDownload& operator=(const HVDriveDownload&) = delete;

private:
    void take_bytes();
    void write(const QByteArray& bytes);

    QNetworkReply* m_reply;
    HVSaveFile m_file;
    QCryptographicHash m_md5;
    size_t m_maxBytes;
    long long m_size;
    bool m_tooLarge;
    bool m_opened;
    // Why the temporary file could not be made ("" when it could).
    std::string m_openFailure;
    QByteArray m_errorBody;
};

#endif
