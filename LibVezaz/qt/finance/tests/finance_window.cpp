// The finance main window on its own, as a finance program opens it: the file
// named on the command line, else a small generated one. Built with the tests
// to look at the window and to draw its screenshot; never installed. With
// HV_QUIT_WHEN_SHOWN set it ends as soon as the window is up.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/qt/finance/tests/finfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const int kPeriodicMs = 60000;
const int kQuietMs = 300000;
const int kInteractMs = 15000;
const int kShownSeverity = 2;

// Two accounts, two budgets and a few expenses, one of them cleared.
void fixture_records(HVFinanceMgr& finance) {
    const int cheque = finfixture::add_account(finance, "Cheque");
    const int savings = finfixture::add_account(finance, "Savings");
    const int food = finfixture::add_budget(finance, "Food");
    const int car = finfixture::add_budget(finance, "Car");
    finfixture::add_expense(finance, cheque, food, 82.40, 1);
    finfixture::add_expense(finance, cheque, food, 45.15);
    finfixture::add_expense(finance, savings, car, 310.00);
}

class FinanceWindowApp : public HVApplicationQt {
public:
    FinanceWindowApp(int argc, char** argv, HVQtApp* qtApp)
        : HVApplicationQt(argc, argv, qtApp, "HarvoltFinance", "Harvolt Finance", ".hvfinance", "2.8.00",
                          "HarvoltFinance-2-8-00-7", "2026-12-15", "Household accounts and budgets", "Harvolt",
                          "harvolt.example", "Copyright (c) 2026 Harvolt", "Developer:\n\nThe Harvolt team",
                          ":///HVVezazImages/images/256/HarvoltPrayer.png", "support@harvolt.example",
                          "https://www.harvolt.example", "https://www.harvolt.example/finance") {}
    ~FinanceWindowApp() override { close_all(); }

    int open_file(const std::string& path) override {
        m_file = path;
        return HVErrC_ok;
    }
    int declare_options(HVParam& /*store*/, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override {
        HVParamValueGroup mode("", "Open a finance file", "");
        mode.add_value(HVParamValue("finance", "Name of the finance file; a generated one when left out.", &m_file,
                                    false));
        cmdLine.add_group(mode);
        cfgFile.add_group(mode);
        return HVErrC_ok;
    }
    int start() override {
        if (m_file.empty() && !write_fixture())
            return report_user_error(HVErrC_Error, HV_LOCATION, "The generated finance file could not be written.");
        m_vezaz.reset(new HVVezaz(HVVezaz_AppType));
        m_window.reset(new HVFinanceMainQt(m_vezaz.get()));
        if (is_error(m_window->start(m_file, false, kPeriodicMs, kQuietMs, kInteractMs, "Finance", 0)))
            return trace_error(HV_LOCATION);
        if (std::getenv("HV_QUIT_WHEN_SHOWN") != nullptr)
            QTimer::singleShot(0, this, [this] { exit_with_status(HVErrC_ok); });
        return HVErrC_ok;
    }
    // The window (which unloads its database) goes before the database.
    void close_all() {
        m_window.reset();
        m_vezaz.reset();
    }

private:
    bool write_fixture() {
        std::string text;
        if (!m_folder.isValid() || !finfixture::file_text(&fixture_records, text)) return false;
        QFile file(m_folder.filePath("Finance.hvfinance"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0)
            return false;
        m_file = file.fileName().toStdString();
        return true;
    }

    std::string m_file;
    QTemporaryDir m_folder;
    std::unique_ptr<HVVezaz> m_vezaz;
    std::unique_ptr<HVFinanceMainQt> m_window;
};

}  // namespace

int main(int argc, char** argv) {
    HVQtApp qtApp(argc, argv);
    // Numbers in stored text never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    int status = HVErrC_ok;
    {
        FinanceWindowApp app(argc, argv, &qtApp);
        try {
            status = app.run();
        } catch (const HVErrDetails&) {
            status = trace_error(HV_LOCATION);
        }
        app.close_all();
        display_error_status(status, kShownSeverity);
    }
    return is_error(status) ? 1 : 0;
}
