#ifndef HVNOTESTOOLBARQT_H
#define HVNOTESTOOLBARQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <QString>

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBNote;
class HVLineEditQt;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The one-line strip of a main window that shows the database's quick notes
// one at a time in an editable field, steps between them, hands one on,
// sends it to the notes address and deletes it.
class HVNotesToolbarQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVNotesToolbarQt(QWidget* parent = nullptr);
    ~HVNotesToolbarQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int set_database(HVDatabase* database);
    int go_to_note(int index);
    int current_index() const { return m_currentIndex; }

    HVLineEditQt* note_field() const { return m_noteField; }
    QPushButton* down_button() const { return m_downButton; }
    QPushButton* up_button() const { return m_upButton; }
    QPushButton* done_button() const { return m_doneButton; }
    QPushButton* url_button() const { return m_urlButton; }
    QPushButton* delete_button() const { return m_deleteButton; }

    HVNotesToolbarQt(const HVNotesToolbarQt&) = delete;
    HVNotesToolbarQt& operator=(const HVNotesToolbarQt&) = delete;

signals:
    void do_update_display();
    void do_go_note(int noteId);

public slots:
    void add_note(QWidget* parent);
    void add_completed(string text);
    void note_changed(QString text);
    void note_focused();
    void enter_pressed();
    void up_pressed();
    void down_pressed();
    void done_pressed();
    void url_pressed();
    void url_selected(string url);
    void delete_pressed();

private:
    void set_up_widgets();
    QPushButton* new_bar_button(const char* name, const char* icon, const char* says);
    // The note at the current index, null when there is none.
    HVDBNote* current_note() const;
    void copy_note_text();
    void step_to(int index);
    // Opens an expanded notes address; true when the desktop took it.
    bool open_note_address(const std::string& address);

    HVDatabase* m_database;
    int m_currentIndex;
    QVBoxLayout* m_verticalLayout;
    QFrame* m_mainFrame;
    QHBoxLayout* m_horizontalLayout;
    HVLineEditQt* m_noteField;
    QPushButton* m_downButton;
    QPushButton* m_upButton;
    QPushButton* m_doneButton;
    QPushButton* m_urlButton;
    QPushButton* m_deleteButton;
};

#endif
