#ifndef HVPAGEINTROQT_H
#define HVPAGEINTROQT_H

#include "LibGui/qt/window/hvwindowqt.h"

#include <QPointer>
#include <QWidget>

#include <iosfwd>
#include <string>

class HVDatabase;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;

// The quick tour behind every help button: a translucent overlay over the
// whole window with the page's description, a walk through the tool tips of
// its widgets, the page's manual, and undo and redo of the open database.
// It keeps no progress: every tour starts again from the first tip.
class HVPageIntroQt : public QWidget, public HVWindowQt {
    Q_OBJECT

public:
    HVPageIntroQt(QWidget* parent, QWidget* target);
    ~HVPageIntroQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Lays a tour over the target's top-level window; a non-empty update slot
    // of the target's dialog (else its window) hears do_parent_update().
    static int open(QWidget* target, const std::string& updateSlot);
    // The database that tours over no database window undo and redo.
    static void set_undo_database(HVDatabase* database);
    static HVDatabase* undo_database();

    // The database this tour undoes and redoes; null for none.
    HVDatabase* database() const;
    QWidget* current_widget() const { return m_currentWidget; }
    const std::string& help_page() const { return m_helpPage; }

signals:
    void do_parent_update();

public slots:
    void on_closeButton_pressed();
    void on_nextButton_pressed();
    void on_manualButton_pressed();
    void on_undoButton_pressed();
    void on_redoButton_pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setup_ui();
    void retranslate_ui();
    void take_help_texts();
    void show_label();
    void show_undo_redo();
    void show_edit_button(QPushButton* button, bool able, const std::string& prefix, const std::string& label);
    void undo_or_redo(bool undo);

    QWidget* m_currentWidget;
    // A page may go while its tour is open.
    QPointer<QWidget> m_target;
    std::string m_helpPage;
    std::string m_description;

    QFrame* m_frame;
    QPushButton* m_undoButton;
    QPushButton* m_redoButton;
    QLabel* m_tourLabel;
    QPushButton* m_nextButton;
    QPushButton* m_manualButton;
    QPushButton* m_closeButton;
};

#endif
