#ifndef HVAPPPAGEITEM_H
#define HVAPPPAGEITEM_H

#include <string>

class QAction;
class QMenu;
class QObject;

// One button of the application page, passed by value. An item whose text,
// icon, action and menu are all empty is a separator line, or with newColumn
// the break to the right column.
class HVAppPageItem {
public:
    HVAppPageItem(const std::string& text = std::string(), const std::string& icon = std::string(),
                  QObject* receiver = nullptr, const std::string& slot = std::string(), QAction* action = nullptr,
                  QMenu* menu = nullptr, bool newColumn = false, bool closePage = true, int id = -1);

    static HVAppPageItem separator();
    static HVAppPageItem column_break();

    bool is_separator() const;

    const std::string& text() const { return m_text; }
    const std::string& icon() const { return m_icon; }
    QObject* receiver() const { return m_receiver; }
    const std::string& slot() const { return m_slot; }
    QAction* action() const { return m_action; }
    QMenu* menu() const { return m_menu; }
    bool new_column() const { return m_newColumn; }
    bool close_page() const { return m_closePage; }
    int id() const { return m_id; }

private:
    std::string m_text;
    std::string m_icon;
    QObject* m_receiver;
    std::string m_slot;
    QAction* m_action;
    QMenu* m_menu;
    bool m_newColumn;
    bool m_closePage;
    int m_id;
};

#endif
