#ifndef HVPARAM_H
#define HVPARAM_H

#include "LibCore/ptrarray/hvsingleton.h"

#include <iosfwd>
#include <string>

class HVParamCmdLine;
class HVParamFile;
class HVParamImpl;

// The process-wide parameter store: the program's identity for the usage, man
// page and version outputs, the command-line and configuration-file parsers,
// and one set of values parsed from the configuration files and then the
// command line. User settings are "key=value" values of "System".
class HVParam : public HVSingleton<HVParam> {
public:
    HVParam();
    HVParam(int argc, char** argv, const std::string& name, const std::string& version,
            const std::string& description, const std::string& vendor, const std::string& authors,
            const std::string& buildDate, const std::string& releaseTag, const std::string& buildTag);
    ~HVParam() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    void set_executable(const std::string& path);
    const std::string& exe_path() const;
    const std::string& program_name() const;
    std::string user_config_path() const;

    void set_cmd_line(const HVParamCmdLine& cmdLine);
    void add_config_file(const HVParamFile& file);
    HVParamFile* user_config_file() const;

    int validate() const;
    // Parses everything; informational outputs go to out (none when null).
    int parse(std::ostream* out);
    void write_man_page(std::ostream& out) const;
    void write_version(std::ostream& out) const;

    std::string system_value(const std::string& key, const std::string& defaultValue) const;
    int set_system_value(const std::string& key, const std::string& value);
    const std::string& param_value(const std::string& name, int index) const;

    HVParam(const HVParam&) = delete;
    HVParam& operator=(const HVParam&) = delete;

private:
    std::string usage_text() const;
    std::string copyright_line() const;
    int read_config_files();
    int parse_command_line();
    int serve_informational(std::ostream& out) const;
    int store_in_user_file(HVParamFile& file);

    HVParamImpl* impl;
};

#endif
