// One download from the drive streamed into a temporary file beside its target,
// capped, then committed.
#include "LibComms/web/hvdrivedownload.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// What the toolkit holds of a body before it is written out.
const qint64 kReadBufferBytes = 1 << 20;
// An error's answer is a short JSON text; more of it is not kept.
const int kMostErrorBytes = 64 << 10;

bool is_content(const QNetworkReply* reply) {
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return http >= 200 && http < 300;
}
}  // namespace

HVDriveDownload::HVDriveDownload(QNetworkReply* reply, const std::string& path, size_t maxBytes)
    : QObject(reply), m_reply(reply), m_file(path), m_md5(QCryptographicHash::Md5), m_maxBytes(maxBytes), m_size(0),
      m_tooLarge(false), m_opened(false) {
    // The mirror holds what the drive brought: no link in it is followed.
    m_file.set_shared_folder(true);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &HVDriveDownload::take_bytes);
}

HVDriveDownload::~HVDriveDownload() = default;

HVDriveDownload* HVDriveDownload::of(QNetworkReply* reply) {
    return reply ? reply->findChild<HVDriveDownload*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void HVDriveDownload::take_rest() {
    take_bytes();
}

std::string HVDriveDownload::md5() const {
    return m_md5.result().toHex().toStdString();
}

void HVDriveDownload::take_bytes() {
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty()) return;
    if (!is_content(m_reply)) {
        m_errorBody += bytes.left(kMostErrorBytes - m_errorBody.size());
        return;
    }
    m_size += bytes.size();
    if (m_tooLarge || static_cast<unsigned long long>(m_size) > m_maxBytes) {
        m_tooLarge = true;
        m_file.cancel();
        m_reply->abort();
        return;
    }
    write(bytes);
}

// The temporary file is made with the first bytes; a failure is kept for
// commit, which reports it where the caller can show it.
void HVDriveDownload::write(const QByteArray& bytes) {
    if (!m_opened) {
        m_opened = true;
        HVErrorSilence silence;
        if (is_error(m_file.open())) m_openFailure = silence.latest_message();
    }
    if (!m_openFailure.empty()) return;
    m_md5.addData(bytes);
    m_file.write(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int HVDriveDownload::commit() {
    if (!m_openFailure.empty()) return report_warning(HVErrC_FileWrite, HV_LOCATION, "%s", m_openFailure.c_str());
    if (!m_opened) {
        m_opened = true;
        if (is_error(m_file.open())) return trace_error(HV_LOCATION);
    }
    if (is_error(m_file.commit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
