// One button of the application page, a separator or a column break.
#include "LibGui/qt/window/hvapppageitem.h"

// Holds what one page button shows and does; receiver, action and menu are bare pointers that the
// item does not own. Separators and column breaks are items without content, told apart by
// new_column.
HVAppPageItem::HVAppPageItem(const std::string& text, const std::string& icon, QObject* receiver,
                             const std::string& slot, QAction* action, QMenu* menu, bool newColumn, bool closePage,
                             int id)
    : m_text(text),
      m_icon(icon),
      m_receiver(receiver),
      m_slot(slot),
      m_action(action),
      m_menu(menu),
      m_newColumn(newColumn),
      m_closePage(closePage),
      m_id(id) {}

HVAppPageItem HVAppPageItem::separator() { return HVAppPageItem(); }

HVAppPageItem HVAppPageItem::column_break() {
    return HVAppPageItem(std::string(), std::string(), nullptr, std::string(), nullptr, nullptr, true);
}

// Receiver and slot do not count: an item with nothing but a slot is still a separator.
bool HVAppPageItem::is_separator() const { return m_text.empty() && m_icon.empty() && !m_action && !m_menu; }
