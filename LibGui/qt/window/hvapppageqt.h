#ifndef HVAPPPAGEQT_H
#define HVAPPPAGEQT_H

#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class HVButtonBoxQt;
class HVDBManagerQt;

// The program-wide "Application Menu": the framework's own entries (window
// switching, settings, about, new features, feedback, manual) on the left,
// the calling window's commands and menus on the right.
class HVAppPageQt : public HVDialogQt {
    Q_OBJECT

public:
    HVAppPageQt(const std::string& settingsSlot, const std::vector<HVAppPageItem>& items, QMenu* windowMenu,
                HVDBManagerQt* window, const std::string& bufferName, QWidget* parent);
    ~HVAppPageQt() override;

    // Builds the page over parent's top-level window and runs it modally.
    static int open(const std::string& settingsSlot, const std::vector<HVAppPageItem>& items, QMenu* windowMenu,
                    HVDBManagerQt* window, const std::string& bufferName, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    const std::vector<HVAppPageItem>& items() const { return m_items; }
    const std::string& buffer_name() const { return m_bufferName; }

    HVAppPageQt(const HVAppPageQt&) = delete;
    HVAppPageQt& operator=(const HVAppPageQt&) = delete;

public slots:
    void close_pressed();
    void manual_pressed();
    void about_pressed();
    void new_features_pressed();
    void feedback_pressed();
    void menu_pressed();
    void switch_window();
    void refresh_pressed();

private:
    void build_widgets();
    void add_own_items(const std::string& settingsSlot);
    static void empty_column(QFrame* column);
    QPushButton* make_button(const HVAppPageItem& item);
    QPushButton* make_icon_only_button(const HVAppPageItem& item);
    // Closes the page, then opens the dialog over the owning window 500 ms later.
    void close_then_open(const std::function<int(QWidget*)>& openOver);

    HVDBManagerQt* m_window;
    std::string m_bufferName;
    std::vector<HVAppPageItem> m_items;
    QMenu* m_windowMenu;

    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QLabel* m_appIcon;
    QLabel* m_appLabel;
    HVButtonBoxQt* m_extraButtons;
    QScrollArea* m_leftScroll;
    QScrollArea* m_rightScroll;
    QFrame* m_leftList;
    QFrame* m_rightList;
    HVButtonBoxQt* m_buttonBox;
};

#endif
