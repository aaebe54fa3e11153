#ifndef APPHARVOLTPRAYER_H
#define APPHARVOLTPRAYER_H

#include "LibCore/application/hvapplication.h"

#include <string>

extern int HVErrC_NoMainWindow;

// The prayer program's application object: its about data and its command
// line (the prayer database to open).
class AppHarvoltPrayer : public HVApplication {
public:
    AppHarvoltPrayer(int argc, char** argv);
    ~AppHarvoltPrayer() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int declare_options(HVParam& store, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override;
    int start() override;

    int open_file(const std::string& path);
    const std::string& prayer_db() const { return m_prayerDB; }

private:
    std::string m_prayerDB;
};

// The program's entry after the Qt application object exists: runs the
// application and answers the process exit code.
int run_harvolt_prayer(int argc, char** argv);

#endif
