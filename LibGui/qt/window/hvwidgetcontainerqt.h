#ifndef HVWIDGETCONTAINERQT_H
#define HVWIDGETCONTAINERQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVWidgetQt;

// A dialog around one page, so that a page opens as a dialog of its own (with
// Ok and Cancel) or embedded in its window's widget manager.
class HVWidgetContainerQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVWidgetContainerQt(QWidget* parent);
    ~HVWidgetContainerQt() override;

    int set_page(const std::string& title, HVWidgetQt* page, bool hideButtons);
    static int open_widget(const std::string& title, HVWidgetQt* page, bool embed, bool fullWidth,
                           bool hideButtons);

    int apply(bool ok) override;
    int cancel_changes() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    bool keeps_menus_enabled() override;

    HVWidgetQt* page() const { return m_page; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }
    HVButtonBoxQt* top_button_box() const { return m_mButtonBox; }
    QWidget* container() const { return m_container; }

public slots:
    void ok_pressed();
    void cancel_pressed();
    void container_closed(int result);

private:
    void build_form();

    HVWidgetQt* m_page;
    HVButtonBoxQt* m_mButtonBox;
    QWidget* m_container;
    HVButtonBoxQt* m_buttonBox;
    // A page without a redraw of its own hands the refresh back to its window,
    // this container: the flag ends that round trip.
    bool m_refreshing;
};

#endif
