#ifndef APPHARVOLTPRAYER_H
#define APPHARVOLTPRAYER_H

#include "LibGui/qt/window/hvapplicationqt.h"

#include <memory>
#include <string>

class HVQtApp;
class HVScriptHooksQt;
class InstanceChannelQt;
class PrayerMainQt;

extern int HVErrC_NoDisplay;

// The default database name and the clipboard buffer of the program.
extern const char* const HarvoltPrayer_DefaultDB;
extern const char* const HarvoltPrayer_Buffer;

// The prayer program's application object: its about data, its command line
// (the prayer database to open) and the start that opens the main window on
// its database.
class AppHarvoltPrayer : public HVApplicationQt {
    Q_OBJECT

public:
    // Without a Qt application object (no display) only the informational
    // options are answered.
    AppHarvoltPrayer(int argc, char** argv, HVQtApp* qtApp);
    ~AppHarvoltPrayer() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int declare_options(HVParam& store, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override;
    int start() override;
    int open_file(const std::string& path) override;

    int open_prayer_database();
    const std::string& prayer_db() const { return m_prayerDB; }
    PrayerMainQt* main_window() const { return m_mainWindow; }
    // Deletes the main window (which unloads its database), then the databases.
    void close_all();
    // The socket on which later copies hand over their URLs.
    InstanceChannelQt* channel() const { return m_channel.get(); }

    AppHarvoltPrayer(const AppHarvoltPrayer&) = delete;
    AppHarvoltPrayer& operator=(const AppHarvoltPrayer&) = delete;

private:
    // True when a running copy took the URL this copy was started for.
    bool handed_over();
    int listen_for_urls();

    std::string m_prayerDB;
    PrayerMainQt* m_mainWindow;
    HVPtrArray<HVDatabase> m_databases;
    std::unique_ptr<InstanceChannelQt> m_channel;
    // What scripts ask of the windows, installed while the program runs.
    std::unique_ptr<HVScriptHooksQt> m_scriptHooks;
};

// True when a window can be shown: a platform is named or a display is set.
bool has_display();

// The program's entry after the Qt (or, without a display, the core) application
// object exists: runs the application and answers the process exit code.
int run_harvolt_prayer(int argc, char** argv, HVQtApp* qtApp);

#endif
