// The cloud location of one linked copy: its type letter, the data file's name
// and the cloud file of that kind.
#include "LibComms/cloud/hvcloudinstance.h"

#include "LibComms/cloud/hvcloudfile.h"
#include "LibComms/cloud/hvgcloudfile.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvlocalfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <ostream>

HVCloudInstance::HVCloudInstance() : m_fileType('n') {}

HVCloudInstance::~HVCloudInstance() = default;

std::unique_ptr<HVCloudFile> HVCloudInstance::make_cloud_file(char type) {
    switch (type) {
        case 'l':
            // Called only so that the service exists before its file does; the result is not
            // needed.
            HVLocalService::instance();
            return std::make_unique<HVLocalFile>(std::string());
        case 'g':
            HVGCloudService::instance();
            return std::make_unique<HVGCloudFile>();
        // Covers 'n' and also 'i', so both leave the location without a cloud file.
        default:
            return nullptr;
    }
}

int HVCloudInstance::set_file(char type, const std::string& fileName) {
    // The same letter keeps the present cloud file and only renames it.
    if (type != m_fileType) {
        m_fileType = type;
        // Destroys the old cloud file before the new one is made, so the two never exist together.
        m_cloudFile.reset();
        m_cloudFile = make_cloud_file(type);
    }
    if (fileName != m_fileName) m_fileName = fileName;
    // Runs even when the name is unchanged, because a cloud file just made has not been given it
    // yet. The cloud file may keep only the part after the folder, while m_fileName keeps the
    // whole.
    if (m_cloudFile) m_cloudFile->set_name(fileName);
    return HVErrC_ok;
}

void HVCloudInstance::set_name(const std::string& fileName) {
    if (m_cloudFile) m_cloudFile->set_name(fileName);
}

std::string HVCloudInstance::status_text() const {
    return m_cloudFile ? m_cloudFile->status_text() : "???";
}

std::string HVCloudInstance::location_text() const {
    return m_cloudFile ? m_cloudFile->location_text() : "???";
}

int HVCloudInstance::cloud_state() const {
    // 1 is the code HVCloudFile::cloud_state() gives for an unavailable place.
    return m_cloudFile ? m_cloudFile->cloud_state() : 1;
}

bool HVCloudInstance::changed_elsewhere() const {
    return m_cloudFile && m_cloudFile->changed_elsewhere();
}

bool HVCloudInstance::is_available() const {
    return m_cloudFile && m_cloudFile->is_available();
}

bool HVCloudInstance::is_receiving() const {
    return m_cloudFile && m_cloudFile->is_receiving();
}

bool HVCloudInstance::is_sending() const {
    return m_cloudFile && m_cloudFile->is_sending();
}

bool HVCloudInstance::needs_sign_in() const {
    return m_cloudFile && m_cloudFile->needs_sign_in();
}

std::string HVCloudInstance::take_remote_text() {
    return m_cloudFile ? m_cloudFile->take_remote_text() : std::string();
}

int HVCloudInstance::push(const std::string& text) {
    // Success here does not mean the text was stored anywhere.
    if (!m_cloudFile) return HVErrC_ok;
    if (is_error(m_cloudFile->push(text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVCloudInstance::dump(std::ostream& out, int indent) const {
    HVDump dump("HVCloudInstance", &out, indent);
    // Wrapped in a one-character string so that the letter is dumped as text.
    dump.add("m_fileType", std::string(1, m_fileType));
    dump.add("m_fileName", m_fileName);
    return out;
}
