#ifndef TEST_TOUR_OVERLAY_H
#define TEST_TOUR_OVERLAY_H

#include "LibCore/application/hvhelp.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"

#include <QObject>
#include <string>
#include <vector>

namespace hvguitest {

// A main window that counts the refreshes a tour asks for.
class TourWindow : public HVMainWindowQt {
    Q_OBJECT
public:
    TourWindow() { resize(600, 400); }
    int refreshes = 0;
public slots:
    void refresh_after_tour() { ++refreshes; }
};

// A database window over a database that the test owns.
class TourDBWindow : public HVDBManagerQt {
    Q_OBJECT
public:
    explicit TourDBWindow(HVDatabase* database) : HVDBManagerQt(database) { resize(600, 400); }
    int refreshes = 0;
public slots:
    void refresh_after_tour() { ++refreshes; }
};

// A dialog of a window that counts the refreshes a tour asks for.
class TourDialog : public HVDialogQt {
    Q_OBJECT
public:
    explicit TourDialog(QWidget* parent) : HVDialogQt(parent) {}
    int refreshes = 0;
public slots:
    void refresh_after_tour() { ++refreshes; }
};

// Records the manual pages asked for while it lives, instead of opening viewers.
class RecordedHelp {
public:
    RecordedHelp() : m_former(HVHelp::set_viewer(&RecordedHelp::record)) { pages().clear(); }
    ~RecordedHelp() { HVHelp::set_viewer(m_former); }
    struct Page {
        std::string path;
        std::string home;
        QObject* parent;
    };
    static std::vector<Page>& pages() {
        static std::vector<Page> list;
        return list;
    }

    RecordedHelp(const RecordedHelp&) = delete;
    RecordedHelp& operator=(const RecordedHelp&) = delete;

private:
    static int record(const std::string& path, const std::string& home, QObject* parent) {
        pages().push_back({path, home, parent});
        return 0;
    }
    HVHelp::Viewer m_former;
};

}  // namespace hvguitest

#endif
