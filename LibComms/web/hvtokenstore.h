#ifndef HVTOKENSTORE_H
#define HVTOKENSTORE_H

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace QKeychain {
class Job;
}

// Secrets kept in the desktop's Secret Service through QtKeychain, under
// their key names. With no keyring reachable they live in memory for the run
// only, and the user is told once. A value left in the configuration file by
// an older release is moved into the keyring and emptied there. Values never
// reach logs or error texts.
class HVTokenStore : public QObject {
    Q_OBJECT

public:
    HVTokenStore(const std::string& service, const std::vector<std::string>& keys);
    ~HVTokenStore() override;

    // Starts reading every key; loaded() follows, also when it is done already.
    void load();
    bool is_loaded() const { return m_loaded; }
    bool is_memory_only() const { return m_memoryOnly; }
    // Writes or reading still under way.
    bool is_busy() const { return m_jobs > 0; }
    std::string value(const std::string& key) const;
    // Kept in memory at once and written to the keyring; an empty value
    // deletes the entry.
    void set_value(const std::string& key, const std::string& value);

    // Test seam: false keeps every store in memory (nobody is told).
    static void set_keyring_enabled(bool enabled);

    HVTokenStore(const HVTokenStore&) = delete;
    HVTokenStore& operator=(const HVTokenStore&) = delete;

signals:
    void loaded();
    // No write or read is under way any more.
    void idle();

private slots:
    void read_finished(QKeychain::Job* job);
    void write_finished(QKeychain::Job* job);

private:
    void write_to_keyring(const std::string& key, const std::string& value);
    void take_configured_value(const std::string& key);
    void keyring_failed();
    void job_done();

    QString m_service;
    std::vector<std::string> m_keys;
    std::map<std::string, std::string> m_values;
    int m_jobs;
    int m_reading;
    bool m_loading;
    bool m_loaded;
    bool m_memoryOnly;
};

#endif
