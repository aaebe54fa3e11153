#ifndef HVPARAMFILE_H
#define HVPARAMFILE_H

#include "LibCore/param/hvparamcmdline.h"

class HVParamFileLines;

// A configuration file of name=value lines, read and written like a command
// line of its own: the same modes, the "System" group of user settings and a
// set of the values it read.
class HVParamFile : public HVParamCmdLine {
public:
    HVParamFile(const std::string& fileName, bool userConfig);
    HVParamFile(const HVParamFile& other);
    HVParamFile& operator=(const HVParamFile& other);
    ~HVParamFile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int validate() const override;

    int read(HVParamSet& store);
    int write();
    bool modified() const;
    bool user_config() const;
    const std::string& file_name() const;

private:
    void take_over_default_file() const;
    void read_setting(const std::string& line, HVParamSet& store);
    bool keeps_line(const HVParamFileLines& lines) const;

    std::string m_fileName;
    bool m_userConfig;
    int m_loadStamp;
};

#endif
