#ifndef HVDBMANAGER_H
#define HVDBMANAGER_H

#include <iosfwd>
#include <string>

class HVDatabase;

// The part of a database window that knows nothing of Qt: the window's
// database (not owned) and the file-level services the window needs.
class HVDBManager {
public:
    explicit HVDBManager(HVDatabase* database);
    virtual ~HVDBManager();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVDatabase* database() const { return m_database; }
    // Empty when no file is loaded.
    const std::string& file_name() const;
    // A database file of that name: in the data folder unless the name is
    // absolute, with the program's extension unless it has one.
    static std::string database_path(const std::string& name);
    // The file a new window opens: the one asked for, else the one open when
    // the program last ended, else the default path (then true). The flag has
    // no effect.
    static bool resolve_file_name(std::string& fileName, const std::string& defaultName, bool flag);
    static std::string buffer_name();
    // The whole database handed to another program through the platform's
    // shared data buffer, and taken back from it; a user error where the
    // platform has no such buffer.
    int export_buffer(const std::string& bufferName);
    int import_buffer(const std::string& bufferName, int mode);
    // A full save when the loaded database changed since its last full write
    // and saves automatically.
    int auto_save(bool validate);
    bool has_external() const;
    bool needs_push() const;

    HVDBManager(const HVDBManager&) = delete;
    HVDBManager& operator=(const HVDBManager&) = delete;

private:
    HVDatabase* m_database;
    bool m_pauseUpdate;
};

#endif
