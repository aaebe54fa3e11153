// The data file of a cloud location as its service sees it; the base answers as a place of no kind.
#include "LibComms/cloud/hvcloudfile.h"

#include "LibComms/cloud/hvcloudservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"

#include <ostream>

// Answers for a data file in a cloud location, passing questions about its content to the service
// behind it. Here service() gives null, so nothing has changed, there is no text to take and a
// push is accepted without being written. The state questions have fixed answers that together
// make the place idle. The name set by set_name() is the key for every call to the service, so it
// must be set first.
HVCloudFile::HVCloudFile() = default;

HVCloudFile::~HVCloudFile() = default;

void HVCloudFile::set_name(const std::string& path) {
    m_fileName = file_name_part(path);
}

bool HVCloudFile::is_available() const {
    return true;
}

bool HVCloudFile::is_receiving() const {
    return false;
}

bool HVCloudFile::is_sending() const {
    return false;
}

bool HVCloudFile::needs_sign_in() const {
    return false;
}

HVCloudService* HVCloudFile::service() const {
    return nullptr;
}

bool HVCloudFile::changed_elsewhere() const {
    HVCloudService* shared = service();
    return shared && shared->changed_elsewhere(m_fileName);
}

// A refresh that fails leaves nothing to take; its detail stays for the caller.
std::string HVCloudFile::take_remote_text() {
    std::string text;
    if (HVCloudService* shared = service()) shared->take_remote_text(m_fileName, text);
    return text;
}

int HVCloudFile::push(const std::string& text) {
    HVCloudService* shared = service();
    // Any status that is no error, HVErrC_okNotFinished included, comes back as HVErrC_ok.
    if (shared && is_error(shared->write_file(m_fileName, text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVCloudFile::location_text() const {
    return "???";
}

std::string HVCloudFile::status_text() const {
    HVCloudService* shared = service();
    return shared ? shared->status_text() : "???";
}

int HVCloudFile::cloud_state() const {
    // The order decides: a place both receiving and sending gives 2, and an unavailable one gives
    // 1 even if it also needs a sign-in.
    if (!is_available()) return 1;
    if (needs_sign_in()) return 0;
    if (is_receiving()) return 2;
    if (is_sending()) return 3;
    return 4;
}

std::ostream& HVCloudFile::dump(std::ostream& out, int indent) const {
    HVDump dump("HVCloudFile", &out, indent);
    dump.add("m_fileName", m_fileName);
    return out;
}
