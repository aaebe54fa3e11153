#ifndef HVMENULISTQT_H
#define HVMENULISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class QFrame;
class QMenu;
class HVButtonBoxQt;
class HVTreeWidgetQt;

// A menu shown as a column of buttons, one per usable action; a submenu opens
// a further list.
class HVMenuListQt : public HVDialogQt {
    Q_OBJECT

public:
    HVMenuListQt(QMenu* menu, QWidget* parent);
    ~HVMenuListQt() override;

    // Fills the list 100 ms after it starts, then runs it modally.
    static int open(QMenu* menu, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVTreeWidgetQt* menu_list() const { return m_menuList; }

    HVMenuListQt(const HVMenuListQt&) = delete;
    HVMenuListQt& operator=(const HVMenuListQt&) = delete;

private:
    void build_widgets();
    void activate();

    QMenu* m_menu;
    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    HVTreeWidgetQt* m_menuList;
    HVButtonBoxQt* m_buttonBox;
};

#endif
