#ifndef HVPLATFORMMENUQT_H
#define HVPLATFORMMENUQT_H

#include <QWidget>

#include <iosfwd>

class QFrame;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

// The cut, copy, paste and select-all strip of a gesture handler's widget.
class HVPlatformMenuQt : public QWidget {
    Q_OBJECT
public:
    // editable 0: read-only text, 1: editable. Built hidden, a child of owner.
    HVPlatformMenuQt(int editable, QWidget* owner);
    ~HVPlatformMenuQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Shows the buttons that fit the selection as a pop-up kept inside the
    // parent's window. Always OK.
    int show_at(QPoint position, bool hasSelection);

    QPushButton* cut_button() const { return m_cutButton; }
    QPushButton* copy_button() const { return m_copyButton; }
    QPushButton* select_all_button() const { return m_selectAllButton; }
    QPushButton* paste_button() const { return m_pasteButton; }

signals:
    void copy_selected();
    void cut_selected();
    void paste_selected();
    void select_all_selected();

public slots:
    void copy_pressed();
    void cut_pressed();
    void paste_pressed();
    void selectAll_pressed();

private:
    void setup_ui();
    void retranslate_ui();
    QPushButton* add_button(int column, const char* name, const char* styleSheet);
    int show_button(QPushButton* button, bool shown);
    int kept_inside_x(int x) const;

    QVBoxLayout* m_verticalLayout;
    QFrame* m_frame;
    QGridLayout* m_gridLayout;
    QPushButton* m_cutButton;
    QPushButton* m_copyButton;
    QPushButton* m_selectAllButton;
    QPushButton* m_pasteButton;
    int m_editable;
};

#endif
