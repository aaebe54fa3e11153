#ifndef HVDETAILSEDITQT_H
#define HVDETAILSEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTextEditQt;

// Edits a plain text in a window of its own; Ok hands back the edited text,
// Cancel the one it opened with, both through details_finished(string).
class HVDetailsEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDetailsEditQt(const std::string& text, const std::string& placeholder, QWidget* parent);
    ~HVDetailsEditQt() override;

    // Wired by the receiver's coded slot text ("1details_finished( string )").
    static int open(const std::string& text, const std::string& placeholder, QWidget* parent,
                    const std::string& slot, QObject* receiver);
    // Wired to a member function of the receiver.
    template <class Receiver, class Slot>
    static int open_for(Receiver* receiver, Slot slot, const std::string& placeholder, const std::string& text,
                        QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVTextEditQt* details_field() const { return m_detailsField; }

signals:
    void details_finished(string text);

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void build_widgets();
    static int run(HVDetailsEditQt* editor);

    std::string m_original;
    std::string m_modified;
    std::string m_placeholder;
    // The field holds the text: a redraw keeps what the user typed in it.
    bool m_shown;
    HVButtonBoxQt* m_mButtonBox;
    HVTextEditQt* m_detailsField;
    HVButtonBoxQt* m_buttonBox;
};

template <class Receiver, class Slot>
int HVDetailsEditQt::open_for(Receiver* receiver, Slot slot, const std::string& placeholder, const std::string& text,
                              QWidget* parent) {
    auto* editor = new HVDetailsEditQt(text, placeholder, parent);
    QObject::connect(editor, &HVDetailsEditQt::details_finished, receiver, slot);
    return run(editor);
}

#endif
