#ifndef HVBUTTONBOXQT_H
#define HVBUTTONBOXQT_H

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class HVWindow;
class QAction;
class QBoxLayout;
class QLineEdit;
class QResizeEvent;

// The button bar of every dialog and page: a left group of icon buttons and a
// right group of text buttons, kept apart by a stretch. It makes the standard
// buttons with their texts, icons, shortcuts and tips, and refreshes the
// buttons bound to actions whenever it is resized.
class HVButtonBoxQt : public QFrame {
    Q_OBJECT

public:
    typedef std::pair<QPushButton*, QPushButton*> ButtonPair;

    explicit HVButtonBoxQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HVButtonBoxQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The general adder: an icon button when iconPath is given, else a text button.
    QPushButton* add_button(const std::string& label, const std::string& iconPath, const std::string& toolTip,
                            bool atStart, bool separate, const std::string& slotSignature,
                            const std::string& shortcut, QObject* receiver);
    // text is an icon path when it starts with ':' and holds ".png", else the label.
    template <class Receiver, class Slot>
    QPushButton* add_button_connected(const std::string& text, const std::string& toolTip, bool atStart,
                                      bool separate, Receiver* receiver, Slot slot, const std::string& shortcut) {
        QPushButton* button = add_button_text_or_icon(text, toolTip, atStart, separate, shortcut);
        QObject::connect(button, &QPushButton::clicked, receiver, slot);
        return button;
    }
    void place_button(QWidget* widget, const std::string& toolTip, bool atStart, bool separate);
    // A stretch at that end of the bar, as the first button of an empty bar gets.
    void add_stretch(bool atStart);
    QPushButton* add_action_button(QAction* action, bool hideWhenDisabled, bool atStart, bool separate,
                                   bool useIcon);
    QLineEdit* add_line_edit(const std::string& toolTip, bool atStart, bool separate, const std::string& text,
                             const std::string& textChangedSlot, const std::string& returnPressedSlot,
                             QObject* receiver);
    void add_sub_box(HVButtonBoxQt* overflow, bool atStart, bool separate);

    QPushButton* add_add_button(const std::string& slot, const std::string& toolTip, bool separate,
                                QObject* receiver);
    QPushButton* add_edit_button(const std::string& slot, const std::string& toolTip, bool separate,
                                 QObject* receiver);
    QPushButton* add_delete_button(const std::string& slot, const std::string& toolTip, bool separate,
                                   QObject* receiver);
    QPushButton* add_help_button(HVWindow* window, const std::string& page, const std::string& helpText);
    // The page whose help the bar's help button shows, and that button (null when none).
    QWidget* help_owner() const;
    QPushButton* help_button() const { return m_helpButton; }
    // The bar with a live help button of the nearest page around the widget; null when none.
    static HVButtonBoxQt* help_bar_around(QWidget* focus);
    QPushButton* add_close_button(const std::string& slot, const std::string& toolTip, bool separate,
                                  QObject* receiver);
    template <class Receiver, class Slot>
    QPushButton* add_close_button_connected(Receiver* receiver, Slot slot, const std::string& toolTip,
                                            bool separate) {
        QPushButton* button = add_close_button(std::string(), toolTip, separate, nullptr);
        QObject::connect(button, &QPushButton::clicked, receiver, slot);
        return button;
    }
    template <class OkReceiver, class OkSlot, class CancelReceiver, class CancelSlot>
    ButtonPair add_ok_cancel_connected(OkReceiver* okReceiver, OkSlot okSlot, CancelReceiver* cancelReceiver,
                                       CancelSlot cancelSlot) {
        const ButtonPair buttons = add_ok_cancel_buttons(std::string(), std::string(), nullptr, true);
        QObject::connect(buttons.first, &QPushButton::clicked, okReceiver, okSlot);
        QObject::connect(buttons.second, &QPushButton::clicked, cancelReceiver, cancelSlot);
        return buttons;
    }
    ButtonPair add_ok_cancel(const std::string& okSlot, const std::string& cancelSlot, QObject* receiver);

    HVButtonBoxQt* set_linked_box(HVButtonBoxQt* other);
    HVButtonBoxQt* linked_box() const { return m_linkedBox; }
    void set_min_button_width(int width);
    int min_button_width() const { return m_minButtonWidth; }
    void clear_buttons();
    bool is_empty() const;
    void swap_first_items(HVButtonBoxQt* other);
    int buttons_width() const;
    int update_buttons();

    QBoxLayout* button_layout() const { return m_buttonLayout; }
    const std::string& manual() const { return m_manual; }
    HVWindow* help_window() const { return m_helpWindow; }
    bool is_merged() const { return m_merged; }

    HVButtonBoxQt(const HVButtonBoxQt&) = delete;
    HVButtonBoxQt& operator=(const HVButtonBoxQt&) = delete;

public slots:
    void do_update();
    void show_help();
    void show_intro();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* add_text_button(const std::string& label, const std::string& toolTip, bool separate,
                                 const std::string& slot, const std::string& shortcut, QObject* receiver);
    QPushButton* add_icon_button(const std::string& iconPath, const std::string& toolTip, bool separate,
                                 const std::string& slot, const std::string& shortcut, QObject* receiver);
    QPushButton* add_button_text_or_icon(const std::string& text, const std::string& toolTip, bool atStart,
                                         bool separate, const std::string& shortcut);
    ButtonPair add_ok_cancel_buttons(const std::string& okSlot, const std::string& cancelSlot, QObject* receiver,
                                     bool withShortcuts);
    bool needs_spacer(bool atStart, bool separate) const;
    void insert_spacer(bool atStart);
    void order_tabs();
    void set_button_margins(bool shown);
    int refresh_buttons(bool& anyVisible);
    void move_sub_boxes(int width, bool& anyVisible);
    static void move_out(HVButtonBoxQt* sub, HVButtonBoxQt* overflow);

    HVButtonBoxQt* m_linkedBox;
    std::vector<std::pair<HVButtonBoxQt*, HVButtonBoxQt*>> m_subBoxes;
    QBoxLayout* m_outerLayout;
    QFrame* m_frame;
    QBoxLayout* m_buttonLayout;
    int m_minButtonWidth;
    std::string m_manual;
    HVWindow* m_helpWindow;
    // Gone with the bar's buttons when they are cleared.
    QPointer<QPushButton> m_helpButton;
    bool m_hideEmpty;
    bool m_showFull;
    bool m_merged;
};

#endif
