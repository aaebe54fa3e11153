#ifndef HVWINDOWQT_H
#define HVWINDOWQT_H

#include "LibGui/qt/window/hvwindow.h"

#include <string>

class HVIdString;
class HVWidgetMgrQt;
class QAction;
class QComboBox;
class QSize;
class QTabWidget;
class QWidget;

// The Qt side of the window part that every window carries: the three-level
// refresh protocol, the manager of the widgets embedded in the window, and the
// services every window uses (geometry kept in the user settings, backgrounds,
// unavailable actions, id combo boxes).
class HVWindowQt : public HVWindow {
public:
    HVWindowQt();
    ~HVWindowQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    virtual bool needs_update();
    virtual int update_data_all(bool force);
    virtual int update_display_all(bool force);
    virtual int update_other_all(bool force);
    virtual int update_data();
    virtual int update_display();
    virtual int update_other();
    virtual void request_update();
    virtual bool action_visible(QAction* action);

    HVWidgetMgrQt* widget_mgr() const { return m_widgetMgr; }
    void set_widget_mgr(HVWidgetMgrQt* widgetMgr) { m_widgetMgr = widgetMgr; }

    // One of the three levels (update_data, update_display, update_other).
    typedef int (HVWindowQt::*Level)();
    // The level the window is running in its embedded widgets, after its own;
    // null between passes.
    Level embedded_level() const { return m_embeddedLevel; }

    static int restore_geometry(QWidget* w);
    // A top-level window no larger than the free area of the screen it opens on, and inside it.
    // The window bases call it as they open a window.
    static void fit_to_screen(QWidget* w);
    static int save_geometry(QWidget* w);
    static int save_selected_tab(QTabWidget* tabs);
    // Makes the stored tab current again; nothing when none is stored or it is gone.
    static void restore_selected_tab(QTabWidget* tabs);

    static void set_background_colour(QWidget* w, const std::string& colour);
    static void set_background_image(QWidget* w, const std::string& image);
    static void apply_background(QWidget* root, const std::string& image, const std::string& colour);

    static void disable_action(QAction* action, const std::string& reason);
    static void enable_action(QAction* action);
    static void set_action(QAction* action, bool enabled, const std::string& tip);

    static HVWidgetMgrQt* find_widget_mgr(QWidget* w);
    static QWidget* dialog_parent(QWidget* w);
    static bool has_open_widgets(QWidget* w);

    static int fill_id_combo(QComboBox* box, const HVIdString& names, int selectedId);
    static int exit_application(int status);

    HVWindowQt(const HVWindowQt&) = delete;
    HVWindowQt& operator=(const HVWindowQt&) = delete;

protected:
    // Marks the level as running in the window's embedded widgets while it lives.
    class EmbeddedLevelScope {
    public:
        EmbeddedLevelScope(HVWindowQt& window, Level level)
            : m_window(window), m_outer(window.m_embeddedLevel) {
            window.m_embeddedLevel = level;
        }
        ~EmbeddedLevelScope() { m_window.m_embeddedLevel = m_outer; }
        EmbeddedLevelScope(const EmbeddedLevelScope&) = delete;
        EmbeddedLevelScope& operator=(const EmbeddedLevelScope&) = delete;

    private:
        HVWindowQt& m_window;
        Level m_outer;
    };

private:
    static QSize frame_room(const QWidget* w);
    static void scroll_when_larger(QWidget* w, const QSize& room);

    HVWidgetMgrQt* m_widgetMgr;
    Level m_embeddedLevel;
};

#endif
