#ifndef HVDIALOGQT_H
#define HVDIALOGQT_H

#include "LibGui/qt/window/hvanimatedqt.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <iosfwd>
#include <string>

class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class HVSwipeGesture;

// The base of every dialog: one way to open (modal on the desktop, or
// embedded in a window's widget manager), to refresh (coalesced by a 100 ms
// timer) and to close (close_dialog, which reports finished_closing(result)).
// Results are status codes: HVErrC_ok for Ok, HVErrC_okCancel for Cancel.
class HVDialogQt : public QDialog, public HVWindowQt, public HVGestureHandlerQt, public HVAnimatedQt {
    Q_OBJECT

public:
    explicit HVDialogQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HVDialogQt() override;

    // The standard way to run a dialog: modal, returns its result or a failing status.
    static int run_dialog(HVDialogQt* dialog);
    // w itself when it is a dialog, else its nearest dialog parent, else null.
    static HVDialogQt* find_dialog(QWidget* w);
    // Runs a slot's step; a failure or thrown detail is traced and shown.
    // The severity shown, 0 on success. Pages' slots use it too.
    static int guard_slot(const std::function<int()>& step, const std::string& location);

    virtual int show_dialog();
    virtual int exec_dialog();
    virtual int hide_dialog();
    virtual int apply_and_close();
    virtual bool can_apply();
    virtual int apply(bool ok);
    virtual int cancel_changes();

    // One override serves the window part and the animation part.
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_data_all(bool force) override;
    int update_display_all(bool force) override;
    int update_other_all(bool force) override;
    int update_data() override;
    int update_display() override;
    int update_other() override;
    void request_update() override;

    bool swipe(HVSwipeGesture* gesture) override;
    QWidget* widget() override;
    int opened() override;

    void initialise_dialog();
    void set_restore_geometry(bool restore) { m_restoreGeometry = restore; }
    void set_delete_on_close(bool deleteOnClose) { m_deleteOnClose = deleteOnClose; }
    void apply_delete_on_close();
    void set_background(const std::string& image);
    int close_dialog(int result, bool immediate);

    HVDialogQt(const HVDialogQt&) = delete;
    HVDialogQt& operator=(const HVDialogQt&) = delete;

signals:
    void finish_opening();
    void finish_opening100();
    void start_closing(HVDialogQt* dialog);
    void finished_closing(int result);
    void closed_dialog(HVDialogQt* dialog);
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void reject_dialog();
    void accept_dialog();

public slots:
    void swipe_close();
    void help_called();
    void dialog_finished(int result);
    void close_complete();
    void do_update();
    void dialog_rejected();
    void finished_opening_100();
    void do_raise();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void connect_dialog();
    int prepare_to_show();
    void focus_first_child();
    int close_embedded(bool immediate);
    int forward_level(bool force, int (HVWindowQt::*allLevel)(bool), int (HVWindowQt::*ownLevel)());

    int m_result;
    bool m_deleteOnClose;
    bool m_restoreGeometry;
    QTimer m_updateTimer;
};

#endif
