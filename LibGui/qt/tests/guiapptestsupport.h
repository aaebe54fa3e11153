#ifndef GUIAPPTESTSUPPORT_H
#define GUIAPPTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibCore/textstr/hvtagvalue.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvqtapp.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hvguitest {

// The prayer program's identity, with a command line of its own; another
// program's windows get that program's file extension.
class TestAppQt : public HVApplicationQt {
public:
    explicit TestAppQt(std::vector<std::string> args = {"harvoltprayer"}, const char* extension = ".hvprayer")
        : TestAppQt(std::make_shared<Args>(std::move(args)), extension) {}

    int open_file(const std::string& path) override {
        opened.push_back(path);
        if (onOpen) onOpen();
        return openStatus;
    }
    // The default mode takes an optional file, as the program's does.
    int declare_options(HVParam& /*store*/, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override {
        if (declareOptions) declareOptions();
        HVParamValueGroup mode("", "Open a file", "");
        mode.add_value(HVParamValue("file", "The file.", &file, false));
        cmdLine.add_group(mode);
        cfgFile.add_group(mode);
        return HVErrC_ok;
    }
    int start() override {
        ++starts;
        if (onStart) onStart();
        return startStatus;
    }

    std::string file;
    std::function<void()> declareOptions;
    std::function<void()> onOpen;
    std::vector<std::string> opened;
    int openStatus = 0;
    int startStatus = 0;
    int starts = 0;
    std::function<void()> onStart;

private:
    struct Args {
        explicit Args(std::vector<std::string> given) : texts(std::move(given)) {
            for (auto& text : texts) pointers.push_back(&text[0]);
            pointers.push_back(nullptr);
        }
        std::vector<std::string> texts;
        std::vector<char*> pointers;
    };
    TestAppQt(std::shared_ptr<Args> args, const char* extension)
        : HVApplicationQt(static_cast<int>(args->texts.size()), args->pointers.data(),
                          static_cast<HVQtApp*>(QCoreApplication::instance()), "HarvoltPrayer", "Harvolt Prayer",
                          extension, "2.8.00", "HarvoltPrayer-2-8-00-7", "2026-12-15", "Prayer notes", "Harvolt",
                          "harvolt.example", "Copyright", "Authors", "", "support@harvolt.example", "", ""),
          m_args(std::move(args)) {}

    std::shared_ptr<Args> m_args;
};

// One call of a window's URL handler.
struct UrlCall {
    std::string command;
    std::string rest;
    HVTagValue query;
};

// A database window that records the URL commands it gets. Make the
// application object first: asking for it makes a plain one when there is none,
// which would then stand in its place for the rest of the run.
class UrlWindow : public HVDBManagerQt {
public:
    explicit UrlWindow(HVDatabase* database) : HVDBManagerQt(database) {}
    int handle_url(const std::string& command, const std::string& rest, const HVTagValue& query) override {
        calls.push_back({command, rest, query});
        return HVErrC_ok;
    }
    std::vector<UrlCall> calls;
};

// A database loaded without a file.
inline std::unique_ptr<HVDatabase> loaded_database() {
    std::unique_ptr<HVDatabase> database(new HVDatabase("HarvoltTest"));
    database->create(std::string(), false);
    return database;
}

// Records what would go to the error dialog while it exists.
class RecordedDialogs {
public:
    // With endLoop the event loop is asked to end once a dialog has been shown
    // (the user closed it), so that a test sees the program go on until then.
    explicit RecordedDialogs(bool endLoop = false) : m_former(set_error_presenter(&RecordedDialogs::record)) {
        shown().clear();
        end_loop() = endLoop;
    }
    ~RecordedDialogs() {
        set_error_presenter(m_former);
        HVError::instance()->clear_details();
    }
    static std::vector<HVErrDetails>& shown() {
        static std::vector<HVErrDetails> details;
        return details;
    }

    RecordedDialogs(const RecordedDialogs&) = delete;
    RecordedDialogs& operator=(const RecordedDialogs&) = delete;

private:
    static bool& end_loop() {
        static bool end = false;
        return end;
    }
    static void record(const HVErrDetails& detail, int /*quitSeverity*/) {
        shown().push_back(detail);
        if (end_loop()) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    HVErrorPresenter m_former;
};

}  // namespace hvguitest

#endif
