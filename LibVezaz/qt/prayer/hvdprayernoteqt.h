#ifndef HVDPRAYERNOTEQT_H
#define HVDPRAYERNOTEQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVDBNote;
class HVTextEditQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Turns one quick note into prayer data: a new prayer, a new prayer with the
// note as its first update, or an update of an existing prayer. Each choice
// copies the text for pasting, makes the note the open note with its target
// kind, and opens the editor that picks it up; the window can also delete it.
class HVDPrayerNoteQt : public HVDialogQt {
    Q_OBJECT

public:
    // A note id that names no note is an assertion warning, opening nothing.
    static int open_note(HVVezaz* database, int noteId, QWidget* parent);

    ~HVDPrayerNoteQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The note, looked up afresh: committing an editor may have deleted it.
    HVDBNote* note() const;
    HVTextEditQt* note_field() const { return m_noteField; }

    HVDPrayerNoteQt(const HVDPrayerNoteQt&) = delete;
    HVDPrayerNoteQt& operator=(const HVDPrayerNoteQt&) = delete;

public slots:
    void close_pressed();
    void delete_pressed();
    void add_update();
    void add_prayer();
    void add_prayer_update();

private:
    HVDPrayerNoteQt(HVVezaz* database, int noteId, QWidget* parent);

    void setup_form();
    void setup_buttons();
    void copy_text();
    int activate(int target);
    int do_add_prayer(int target);
    int do_add_update();
    int do_delete();

    HVVezaz* m_database;
    int m_noteId;

    QVBoxLayout* m_verticalLayout2;
    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QVBoxLayout* m_verticalLayout;
    QLabel* m_pasteLabel;
    QPushButton* m_updateButton;
    QPushButton* m_prayerButton;
    QPushButton* m_prayerUpdateButton;
    QCheckBox* m_keepCheck;
    HVTextEditQt* m_noteField;
    HVButtonBoxQt* m_buttonBox;
};

#endif
