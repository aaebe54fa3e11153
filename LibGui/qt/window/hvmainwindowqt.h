#ifndef HVMAINWINDOWQT_H
#define HVMAINWINDOWQT_H

#include "LibGui/qt/window/hvwindowqt.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class HVAppStatusQt;
class QMenuBar;

// The base of every main window: the window part, one display refresh 100 ms
// after the last request, geometry kept across runs, and the strip that shows
// the application's foreground status message.
class HVMainWindowQt : public QMainWindow, public HVWindowQt {
    Q_OBJECT

public:
    explicit HVMainWindowQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HVMainWindowQt() override;

    virtual int show_window();

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_data_all(bool force) override;
    int update_display_all(bool force) override;
    int update_other_all(bool force) override;
    void request_update() override;

    void update_status_strip();
    static HVMainWindowQt* find_main_window(QWidget* w);
    // Names the bar's own button for the menus that do not fit, which shows
    // only arrows, for a screen reader.
    static void name_more_menus_button(QMenuBar* bar);

    HVMainWindowQt(const HVMainWindowQt&) = delete;
    HVMainWindowQt& operator=(const HVMainWindowQt&) = delete;

public slots:
    void do_update_display();
    // The window and every page embedded in it drawn again at once (after an
    // undo or redo from the quick tour, for one).
    void do_update();
    void do_raise();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void save_unless_minimised();
    int update_level(bool force, int (HVWindowQt::*level)());
    int run_level(int (HVWindowQt::*level)());

    QTimer m_updateTimer;
    QPointer<HVAppStatusQt> m_statusPage;
};

#endif
