#ifndef HVAPPLICATIONQT_H
#define HVAPPLICATIONQT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>
#include <QUrl>
#include <string>

class HVDatabase;
class HVErrHandler;
class HVDBManagerQt;
class HVQtApp;

// The application object of a windowed program: starts the program inside the
// event loop, keeps the registry of main windows and hands the program's own
// URLs to the first of them once its database is open.
class HVApplicationQt : public QObject, public HVApplication {
    Q_OBJECT

public:
    HVApplicationQt(int argc, char** argv, HVQtApp* qtApp, const std::string& application,
                    const std::string& title, const std::string& extension, const std::string& release,
                    const std::string& tag, const std::string& date, const std::string& description,
                    const std::string& company, const std::string& domain, const std::string& copyright,
                    const std::string& authors, const std::string& logo, const std::string& email,
                    const std::string& web, const std::string& website);
    ~HVApplicationQt() override;

    // The program keeps the path as the file to act on.
    virtual int open_file(const std::string& path) = 0;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int init_errors() override;
    int run() override;
    void set_status(const std::string& text, double percentage, bool foreground, int delayMicroseconds) override;
    void clear_status(const std::string& text, bool foreground) override;

    static bool exists();
    static HVApplicationQt* instance();

    int set_url_handler(const std::string& scheme);
    int replay_pending_url();
    int take_url_argument(std::string& fileArgument);
    const std::string& pending_url() const { return m_pendingUrl; }

    int register_window(HVDBManagerQt* window);
    int unregister_window(HVDBManagerQt* window);
    int window_count() const { return m_windows.size(); }
    HVDBManagerQt* window(int index) const;
    HVDBManagerQt* find_window(HVDatabase* database) const;

    // Ends the event loop; the status is kept for run to return, since an exit
    // code keeps only 8 bits. The exit code is the status's severity.
    void exit_with_status(int status);
    int exit_status() const { return m_exitStatus; }

public slots:
    void app_started();
    void url_scheme(QUrl url);

private:
    int run_guarded(int (HVApplication::*step)(), const std::string& location);
    bool url_can_wait(const QString& text);
    void refresh_status_strips();
    void remove_words_handler();

    HVQtApp* m_qtApp;
    HVPtrArray<HVDBManagerQt> m_windows;
    std::string m_pendingUrl;
    int m_exitStatus;
    bool m_replacingStatus;
    HVErrHandler* m_wordsHandler;
};

#endif
