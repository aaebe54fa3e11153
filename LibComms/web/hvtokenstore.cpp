// Secrets in the desktop's keyring, in memory when none is reachable, moved out
// of the configuration file.
#include "LibComms/web/hvtokenstore.h"

#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"

#include <QTimer>
#include <qt5keychain/keychain.h>

namespace {
// Read only by the constructor, so a change through set_keyring_enabled() reaches stores made
// afterwards and leaves existing ones as they are.
bool s_keyringEnabled = true;
// The user hears once per run that the keyring cannot be had.
bool s_told = false;

std::string key_of(const QKeychain::Job* job) {
    return job->key().toStdString();
}
}  // namespace

HVTokenStore::HVTokenStore(const std::string& service, const std::vector<std::string>& keys)
    : m_service(QString::fromStdString(service)),
      m_keys(keys),
      m_jobs(0),
      m_reading(0),
      m_loading(false),
      m_loaded(false),
      m_memoryOnly(!s_keyringEnabled) {}

HVTokenStore::~HVTokenStore() {}

void HVTokenStore::set_keyring_enabled(bool enabled) {
    s_keyringEnabled = enabled;
}

void HVTokenStore::load() {
    if (m_loaded) {
        // Queued: the caller finishes what it is doing before the answer runs.
        QTimer::singleShot(0, this, &HVTokenStore::loaded);
        return;
    }
    // A second call while the reads are under way starts nothing: the loaded() of the first call
    // answers both.
    if (m_loading) return;
    m_loading = true;
    if (m_memoryOnly) {
        for (const std::string& key : m_keys) take_configured_value(key);
        m_loaded = true;
        QTimer::singleShot(0, this, &HVTokenStore::loaded);
        return;
    }
    // The full count is set before the first job starts, so loaded() waits for the last read, in
    // whatever order the answers come.
    m_reading = static_cast<int>(m_keys.size());
    for (const std::string& key : m_keys) {
        auto* job = new QKeychain::ReadPasswordJob(m_service, this);
        // The insecure fallback of QtKeychain would keep the secret in plain settings when no
        // keyring answers; with it off the job fails instead and read_finished() sees the error.
        job->setInsecureFallback(false);
        job->setKey(QString::fromStdString(key));
        connect(job, &QKeychain::Job::finished, this, &HVTokenStore::read_finished);
        ++m_jobs;
        job->start();
    }
}

std::string HVTokenStore::value(const std::string& key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

// The memory copy changes first, so value() gives the new text while the keyring job is still
// running.
void HVTokenStore::set_value(const std::string& key, const std::string& value) {
    m_values[key] = value;
    if (!m_memoryOnly) write_to_keyring(key, value);
}

void HVTokenStore::write_to_keyring(const std::string& key, const std::string& value) {
    QKeychain::Job* job = nullptr;
    if (value.empty()) {
        job = new QKeychain::DeletePasswordJob(m_service, this);
    } else {
        auto* write = new QKeychain::WritePasswordJob(m_service, this);
        write->setTextData(QString::fromStdString(value));
        job = write;
    }
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    connect(job, &QKeychain::Job::finished, this, &HVTokenStore::write_finished);
    ++m_jobs;
    job->start();
}

// Only load() connects this slot, and only to read jobs, which is what makes the cast to
// ReadPasswordJob valid. A missing entry is an ordinary answer, not a keyring failure.
void HVTokenStore::read_finished(QKeychain::Job* job) {
    const std::string key = key_of(job);
    if (job->error() == QKeychain::NoError)
        m_values[key] = static_cast<QKeychain::ReadPasswordJob*>(job)->textData().toStdString();
    else if (job->error() != QKeychain::EntryNotFound)
        keyring_failed();
    // This has to come before job_done(): moving a configured value may start a write, which
    // raises m_jobs first. With one key the count goes 1, 2, 1 and reaches 0 only after the write,
    // so idle() is not sent in between.
    if (value(key).empty()) take_configured_value(key);
    job->deleteLater();
    if (--m_reading == 0) {
        m_loaded = true;
        emit loaded();
    }
    job_done();
}

void HVTokenStore::write_finished(QKeychain::Job* job) {
    const bool deleting = qobject_cast<QKeychain::DeletePasswordJob*>(job) != nullptr;
    // Deleting an entry that does not exist already has the wanted result, so it does not count as
    // a failure.
    const bool missing = deleting && job->error() == QKeychain::EntryNotFound;
    if (job->error() != QKeychain::NoError && !missing) keyring_failed();
    job->deleteLater();
    job_done();
}

void HVTokenStore::job_done() {
    if (--m_jobs == 0) emit idle();
}

void HVTokenStore::take_configured_value(const std::string& key) {
    // Older releases kept the value in the configuration file in clear.
    const std::string configured = HVParam::instance()->system_value(key, "");
    if (configured.empty()) return;
    set_value(key, configured);
    HVParam::instance()->set_system_value(key, "");
    HVError::instance()->clear_details();
}

void HVTokenStore::keyring_failed() {
    // Several jobs can fail one after another; only the first failure switches the store over and
    // is logged. Later set_value() calls then start no job, while jobs already started still
    // finish and are counted. s_told is shared by all stores, so a second store logs its own
    // failure but does not show the message again.
    if (m_memoryOnly) return;
    m_memoryOnly = true;
    HVLog::instance()->write("cloud", "No keyring is reachable: the sign-in is kept for this run only.");
    if (s_told) return;
    s_told = true;
    const int status = report_user_error(HVErrC_InvalidState, HV_LOCATION,
                                         "No keyring is reachable, so the Google Drive sign-in is kept "
                                         "for this run only.");
    display_error_status(status, 2);
}
