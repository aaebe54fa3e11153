#ifndef CLOUDPLACETESTSUPPORT_H
#define CLOUDPLACETESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

namespace linkedtest {

// The shared place of the tests, in memory: every host's copy of every data
// file, as a share folder keeps them, and which copy each host was handed.
class TestDrive {
public:
    static TestDrive& instance() {
        static TestDrive drive;
        return drive;
    }

    void reset() { *this = TestDrive(); }
    // Every copy is handed over again.
    void reset_read_state() {
        m_handed.clear();
        ++m_resets;
    }

    // The copy a host wrote of the file; "" when none.
    std::string copy(const std::string& host, const std::string& file) const {
        const auto found = m_copies.find({file, host});
        return found == m_copies.end() ? std::string() : found->second.text;
    }
    // Writes a host's copy, as that computer would.
    void write(const std::string& host, const std::string& file, const std::string& text) {
        Copy& copy = m_copies[{file, host}];
        copy.text = text;
        ++copy.version;
    }
    int pushes(const std::string& host) const {
        const auto found = m_pushes.find(host);
        return found == m_pushes.end() ? 0 : found->second;
    }
    int resets() const { return m_resets; }

    // The first other host (in order) whose copy of the file the reader has
    // not been handed in its latest version; "" when none.
    std::string waiting(const std::string& reader, const std::string& file) const {
        for (const auto& entry : m_copies) {
            if (entry.first.first != file || entry.first.second == reader) continue;
            const auto handed = m_handed.find(std::make_tuple(reader, file, entry.first.second));
            if (handed == m_handed.end() || handed->second != entry.second.version) return entry.first.second;
        }
        return std::string();
    }
    std::string take(const std::string& reader, const std::string& file) {
        const std::string writer = waiting(reader, file);
        if (writer.empty()) return std::string();
        const Copy& copy = m_copies[{file, writer}];
        m_handed[std::make_tuple(reader, file, writer)] = copy.version;
        return copy.text;
    }
    int push(const std::string& host, const std::string& file, const std::string& text) {
        write(host, file, text);
        ++m_pushes[host];
        return HVErrC_ok;
    }

    bool available = true;
    bool receiving = false;
    bool sending = false;
    bool signInNeeded = false;
    // A push fails with a warning of this code when it is not 0.
    void fail_pushes(int code) { m_failCode = code; }
    int fail_code() const { return m_failCode; }

private:
    struct Copy {
        std::string text;
        int version = 0;
    };
    std::map<std::pair<std::string, std::string>, Copy> m_copies;
    std::map<std::tuple<std::string, std::string, std::string>, int> m_handed;
    std::map<std::string, int> m_pushes;
    int m_resets = 0;
    int m_failCode = 0;
};

// A share-folder or cloud-drive location on the test drive, as the running
// host sees it. Kinds other than 'l' and 'g' have no file, as a location of
// the communications library without a cloud file.
class TestCloudPlace : public HVCloudPlace {
public:
    std::ostream& dump(std::ostream& out, int indent) const override {
        HVDump d("TestCloudPlace", &out, indent);
        d.add("m_fileType", std::string(1, m_type));
        d.add("m_fileName", m_fileName);
        return out;
    }
    int set_file(char type, const std::string& fileName) override {
        m_type = type;
        m_fileName = file_name_part(fileName);
        return HVErrC_ok;
    }
    void set_name(const std::string& fileName) override {
        if (has_file()) m_fileName = file_name_part(fileName);
    }
    std::string status_text() const override { return has_file() ? "Test drive." : "???"; }
    std::string location_text() const override { return has_file() ? "File: " + m_fileName : "???"; }
    int cloud_state() const override {
        if (!is_available()) return 1;
        if (needs_sign_in()) return 0;
        if (is_receiving()) return 2;
        if (is_sending()) return 3;
        return 4;
    }
    bool changed_elsewhere() const override {
        return has_file() && !drive().waiting(host(), m_fileName).empty();
    }
    bool is_available() const override { return has_file() && drive().available; }
    bool is_receiving() const override { return has_file() && drive().receiving; }
    bool is_sending() const override { return has_file() && drive().sending; }
    bool needs_sign_in() const override { return has_file() && drive().signInNeeded; }
    std::string take_remote_text() override { return has_file() ? drive().take(host(), m_fileName) : std::string(); }
    int push(const std::string& text) override {
        if (!has_file()) return HVErrC_ok;
        if (drive().fail_code() != 0)
            return report_warning(drive().fail_code(), HV_LOCATION, "Could not write %s.", m_fileName.c_str());
        return drive().push(host(), m_fileName, text);
    }

    char type() const { return m_type; }

private:
    static TestDrive& drive() { return TestDrive::instance(); }
    static std::string host() { return HVApplication::instance()->host_name(); }
    bool has_file() const { return m_type == 'l' || m_type == 'g'; }

    char m_type = 'n';
    std::string m_fileName;
};

// Puts the test drive in as the shared place of every linked copy made from
// now on, and takes it out again.
class TestDriveScope {
public:
    TestDriveScope() {
        TestDrive::instance().reset();
        HVCloudPlace::install([] { return std::unique_ptr<HVCloudPlace>(new TestCloudPlace()); },
                              [] { TestDrive::instance().reset_read_state(); });
    }
    ~TestDriveScope() { HVCloudPlace::install(nullptr, nullptr); }
    TestDriveScope(const TestDriveScope&) = delete;
    TestDriveScope& operator=(const TestDriveScope&) = delete;
};

// One computer of the test: its host label and its own home, whose data,
// cache (with the "cloud" log) and configuration folders it uses while it
// is the running one.
class SimulatedHost {
public:
    SimulatedHost(const std::string& name, const std::string& home) : m_name(name), m_home(home) {}

    void activate() const {
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_home + "/cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home + "/config").c_str(), 1);
        running() = m_name;
        HVApplication::set_host_name_source(&running_name);
        // The label is asked of the source again, not taken from the last host.
        HVParam::instance()->set_system_value("Hostname", "");
    }

    const std::string& name() const { return m_name; }
    const std::string& home() const { return m_home; }

    static void leave() { HVApplication::set_host_name_source(nullptr); }

private:
    static std::string& running() {
        static std::string name;
        return name;
    }
    static std::string running_name() { return running(); }

    std::string m_name;
    std::string m_home;
};

}  // namespace linkedtest

#endif
