#ifndef HVDFINNOTEQT_H
#define HVDFINNOTEQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDatabase;
class HVLineEditQt;
class HVTreeWidgetQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The quick finance note: a note jotted down earlier (such as "Coffee 4.50
// Corner Cafe") cut into words, with guesses for the amount and the date, and
// the words moved by the user into the four fields of a transaction. A
// transaction command copies the fields into the shared note transaction,
// closes the dialog and emits create_transaction(); the opener then makes the
// transaction. The dialog writes nothing to the database: the note is deleted
// by the opener once the transaction made from it is committed, so a cancelled
// transaction loses nothing.
class HVDFinNoteQt : public HVDialogQt {
    Q_OBJECT

public:
    // The field a word has been given; a word with none is shown in the list.
    enum Field { NoField = -1, DetailsField = 0, OrganisationField = 1, DateField = 2, AmountField = 3 };
    static const int FieldCount = 4;

    // Opens the dialog modally on the note; the callback's slot runs on each
    // create_transaction(). An id that names no note opens nothing.
    static int open(HVDatabase* database, int noteId, HVSlotQt callback, QWidget* parent);
    // The note the last transaction command was made from, to be deleted once
    // that transaction is committed; -1 when the user chose to retain it.
    static int finished_note_id() { return s_finishedNoteId; }

    ~HVDFinNoteQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int initialise();
    int parse_note();
    int assign_word(int index, int field);
    int return_words(int field);
    int make_transaction(int type);

    // What the last transaction command of any note dialog filled in; it
    // lives for the whole run.
    static HVDTransaction s_transaction;

    HVDFinNoteQt(const HVDFinNoteQt&) = delete;
    HVDFinNoteQt& operator=(const HVDFinNoteQt&) = delete;

signals:
    void create_transaction();

public slots:
    void close_pressed();
    void add_pressed();
    void remove_pressed();
    void income_transaction();
    void expense_transaction();
    void account_transaction();
    void budget_transaction();

private:
    struct Word {
        std::string m_text;
        int m_field;
    };
    // The widgets of one field's row.
    struct FieldRow {
        QLabel* m_label;
        QPushButton* m_upButton;
        HVLineEditQt* m_edit;
        QPushButton* m_addButton;
    };

    HVDFinNoteQt(HVDatabase* database, int noteId, const HVSlotQt& callback, QWidget* parent);

    void setup_ui();
    void add_field_row(int field, const char* name, const char* text);
    QPushButton* new_row_button(const std::string& name, const char* icon);
    void add_buttons();
    void connect_rows();
    void add_word(const std::string& text, int field);
    void guess_amount();
    void guess_date();
    bool any_word_in(int field) const;
    int refresh_words();
    int draw_words(bool selectFirst);
    // The field whose add (or up) button sent the click; NoField for any other sender.
    int sender_field(QPushButton* FieldRow::*button) const;
    // A transaction command: made, then the dialog closes and the signal goes out.
    void run_command(int type);

    static int s_finishedNoteId;

    HVDatabase* m_database;
    // The note is looked up by id when it is needed: the dialog holds no record.
    int m_noteId;
    std::vector<Word> m_words;
    HVSlotQt m_callback;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    HVTreeWidgetQt* wordList;
    FieldRow m_rows[FieldCount];
    QCheckBox* retainCheck;
    HVButtonBoxQt* buttonBox;
};

#endif
