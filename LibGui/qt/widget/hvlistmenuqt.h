#ifndef HVLISTMENUQT_H
#define HVLISTMENUQT_H

#include <QWidget>

#include <iosfwd>

class QFrame;
class QHBoxLayout;
class QMenu;
class QPushButton;

// The row menu of the tree list: the right-click context menu, and in the
// touch layout a strip of buttons beside a row swiped to the left.
class HVListMenuQt : public QWidget {
    Q_OBJECT
public:
    HVListMenuQt();
    ~HVListMenuQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_items(bool offerDelete, bool offerEdit, bool offerEllipsis);
    // "Export CSV File" in the context menu; the touch strip has no such button.
    void set_csv_export(bool offer) { m_offerCsv = offer; }
    bool has_items() const;
    // Global coordinates of the row. Always OK.
    int show_at(int right, int top, int bottom);
    int show_context_menu(QWidget* view, const QPoint& position);

    QFrame* ellipsis_frame() const { return m_ellipsisFrame; }
    QFrame* edit_frame() const { return m_editFrame; }
    QFrame* delete_frame() const { return m_deleteFrame; }
    QPushButton* delete_button() const { return m_deleteButton; }
    QPushButton* edit_button() const { return m_editButton; }
    QPushButton* ellipsis_button() const { return m_ellipsisButton; }

signals:
    void delete_selected();
    void edit_selected();
    void ellipsis_selected();
    void export_csv_selected();
    void menu_item(QMenu& menu);

public slots:
    void delete_pressed();
    void edit_pressed();
    void ellipsis_pressed();

private:
    void setup_ui();
    void retranslate_ui();
    QFrame* add_frame(const char* frameName, int maxWidth, const char* frameStyle,
                      const char* layoutName, const char* buttonName, QPushButton*& button);
    int fit_frame(QFrame* frame, bool offered, int width);

    QHBoxLayout* m_horizontalLayout;
    QFrame* m_ellipsisFrame;
    QPushButton* m_ellipsisButton;
    QFrame* m_editFrame;
    QPushButton* m_editButton;
    QFrame* m_deleteFrame;
    QPushButton* m_deleteButton;
    bool m_offerDelete;
    bool m_offerEdit;
    bool m_offerEllipsis;
    bool m_offerCsv;
    bool m_firstShow;
};

#endif
