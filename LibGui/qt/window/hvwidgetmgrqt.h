#ifndef HVWIDGETMGRQT_H
#define HVWIDGETMGRQT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <QRect>

#include <iosfwd>
#include <string>

class QBoxLayout;
class QShowEvent;
class HVDialogQt;

// Shows a window's pages and the dialogs opened from it side by side: the
// dialogs are reparented into the manager and stacked on top, each in a
// column of its own, the newest on the right; only the top one takes input.
class HVWidgetMgrQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVWidgetMgrQt(QWidget* parent = nullptr);
    ~HVWidgetMgrQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // Embeds the dialog in the manager of the window it was opened from, else
    // runs it on its own (then the dialog's result).
    static int open_widget(HVDialogQt* dialog, bool fullWidth, bool replace);
    int add_widget(HVDialogQt* dialog, bool fullWidth, bool replace, QWidget* parent);
    int arrange(bool closing);
    int close_above(HVAnimatedQt* w, bool keep);
    int close_all();

    int update_data() override;
    int update_display() override;
    int update_other() override;

    static QWidget* current_widget(QWidget* w);
    static HVDialogQt* top_dialog(QWidget* w);
    HVDialogQt* stack_top_dialog() const;
    QWidget* previous_widget(HVAnimatedQt* w) const;
    int index_of(HVAnimatedQt* w) const;
    int remove_widget(HVAnimatedQt* w);
    int widget_count() const { return m_widget.size(); }
    HVAnimatedQt* entry(int index) const { return m_widget.at(index); }
    void set_max_columns(int maxColumns) { m_maxColumns = maxColumns; }
    int max_columns() const { return m_maxColumns; }
    const std::string& theme() const { return m_theme; }
    void set_theme(const std::string& theme) { m_theme = theme; }
    bool is_initialised() const { return m_initialised; }

    static void request_auto_close();
    static bool take_auto_close_request();

    HVWidgetMgrQt(const HVWidgetMgrQt&) = delete;
    HVWidgetMgrQt& operator=(const HVWidgetMgrQt&) = delete;

signals:
    void trigger_update();
    void widgetmgr_enabled(bool enabled, bool menusEnabled);

public slots:
    void start_closing(HVDialogQt* dialog);
    void dialog_closed(HVDialogQt* dialog);
    void open_finished();
    void delayed_update();
    void update_all();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void adopt_base_widgets();
    int columns() const;
    QRect column_rect(int k, int visible) const;
    void place_entry(int i, int n, int visible, bool closing, int& k, int& placed);
    int close_widget_of(HVAnimatedQt* entry);
    int close_entry(HVAnimatedQt* entry);
    void take_out(HVAnimatedQt* entry);
    int finish_move(HVAnimatedQt* entry);
    void uncover_top();
    int update_pass(int (HVAnimatedQt::*level)(), bool openOnly);
    static HVWidgetMgrQt* manager_of(QWidget* w);

    bool m_initialised;
    QBoxLayout* m_layout;
    HVPtrArray<HVAnimatedQt> m_widget;
    int m_maxColumns;
    std::string m_theme;
};

#endif
