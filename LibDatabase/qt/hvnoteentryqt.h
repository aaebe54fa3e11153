#ifndef HVNOTEENTRYQT_H
#define HVNOTEENTRYQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTextEditQt;
class QVBoxLayout;

// The dialog that collects the text of new quick notes; "another" hands out
// the typed note and keeps the dialog open for the next one.
class HVNoteEntryQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVNoteEntryQt(QWidget* parent = nullptr);
    ~HVNoteEntryQt() override;

    static int open_for(const std::string& text, const std::string& placeholder, QWidget* parent,
                        const std::string& slot, QObject* receiver);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    // Builds the buttons; again repeats the dialog base's wiring first.
    void set_up(bool again);

    HVTextEditQt* details_field() const { return m_detailsField; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }

    HVNoteEntryQt(const HVNoteEntryQt&) = delete;
    HVNoteEntryQt& operator=(const HVNoteEntryQt&) = delete;

signals:
    void details_finished(string text);

public slots:
    void ok_pressed();
    void cancel_pressed();
    void another_pressed();

private:
    void set_up_widgets();
    void set_texts();
    std::string field_text() const;
    void hand_out(const std::string& text);

    std::string m_original;
    std::string m_modified;
    std::string m_placeholder;
    // The field holds the note: a redraw keeps what the user typed in it.
    bool m_shown;
    QVBoxLayout* m_verticalLayout;
    HVButtonBoxQt* m_mButtonBox;
    HVTextEditQt* m_detailsField;
    HVButtonBoxQt* m_buttonBox;
};

#endif
