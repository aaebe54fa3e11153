#ifndef HVCLOUDPLACE_H
#define HVCLOUDPLACE_H

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

// The shared place of one linked copy of a database: a share folder or a cloud
// drive. The database asks it what state to show, whether another computer
// wrote the copy, takes that copy's text and pushes its own. The database
// links no network code, so the communications library installs the maker at
// start-up; without one a linked copy has no place and is unavailable. Tests
// install a double.
class HVCloudPlace {
public:
    using Maker = std::function<std::unique_ptr<HVCloudPlace>()>;

    virtual ~HVCloudPlace();
    virtual std::ostream& dump(std::ostream& out, int indent) const = 0;

    // Binds the place to a kind ('l' share folder, 'g' cloud drive, 'i' the
    // other platform's cloud folder, 'n' none) and a data file name.
    virtual int set_file(char type, const std::string& fileName) = 0;
    virtual void set_name(const std::string& fileName) = 0;
    virtual std::string status_text() const = 0;
    virtual std::string location_text() const = 0;
    // 0 sign-in needed, 1 unavailable, 2 receiving, 3 sending, 4 idle.
    virtual int cloud_state() const = 0;
    virtual bool changed_elsewhere() const = 0;
    virtual bool is_available() const = 0;
    virtual bool is_receiving() const = 0;
    virtual bool is_sending() const = 0;
    virtual bool needs_sign_in() const = 0;
    // Another computer's copy of the data file, handed over once.
    virtual std::string take_remote_text() = 0;
    virtual int push(const std::string& text) = 0;

    static bool is_cloud_type(char type);
    static char checked_file_type(char type);

    // The maker and the reset of every service's read state; empty functions
    // uninstall. Called once at start-up, before any database is loaded.
    static void install(Maker maker, std::function<void()> resetReadStateAll);
    // A new place from the installed maker, or null when none is installed.
    static std::unique_ptr<HVCloudPlace> make();
    // Makes every service read every copy again; nothing without a maker.
    static void reset_read_state_all();
};

#endif
