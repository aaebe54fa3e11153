/*
 * Lets the user pick one text from a list, or type one if the box is editable, and sends the
 * result out as a signal. select is the way in: it builds the box, connects the caller's slot and
 * leaves the running to run. update_display fills the list from the stored choices, and a picked
 * row comes back through list_selected, which either copies the text to the field or ends the box.
 */
#ifndef HVSELECTBOXQT_H
#define HVSELECTBOXQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class QLabel;
class HVButtonBoxQt;
class HVLineEditQt;
class HVTreeWidgetQt;

// Offers a list of texts to choose one from, optionally with a field for a
// free value; the choice, or "" for none, goes out through selected(string).
class HVSelectBoxQt : public HVDialogQt {
    Q_OBJECT

public:
    HVSelectBoxQt(const std::string& title, const std::string& message, const std::vector<std::string>& choices,
                  bool editable, QWidget* parent);
    ~HVSelectBoxQt() override;

    // Runs the box with selected(string) connected to the receiver's member slot.
    template <class Receiver, class Slot>
    static int select(Receiver* receiver, Slot slot, const std::string& title,
                      const std::string& message, const std::vector<std::string>& choices, bool editable,
                      QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // None of these three is null after construction: the field is built for every box and merely
    // hidden when the box is not editable.
    HVTreeWidgetQt* select_list() const { return m_selectList; }
    HVLineEditQt* value_field() const { return m_valueField; }
    QLabel* title_label() const { return m_titleLabel; }

signals:
    void selected(string value);

public slots:
    void list_selected();
    void close_pressed();
    void ok_pressed();
    void cancel_pressed();

private:
    void build_widgets();
    void finish(const std::string& value, int result);
    static int run(HVSelectBoxQt* box);

    // The box's own copy, so the caller's vector may go away. The row ids are indexes into it, so
    // a change needs update_display to refill the list.
    std::vector<std::string> m_choices;
    bool m_editable;
    QLabel* m_titleLabel;
    HVTreeWidgetQt* m_selectList;
    HVLineEditQt* m_valueField;
    HVButtonBoxQt* m_mButtonBox;
    HVButtonBoxQt* m_buttonBox;
};

template <class Receiver, class Slot>
int HVSelectBoxQt::select(Receiver* receiver, Slot slot, const std::string& title,
                          const std::string& message, const std::vector<std::string>& choices, bool editable,
                          QWidget* parent) {
    auto* box = new HVSelectBoxQt(title, message, choices, editable, parent);
    // Has to precede run, because a slot connected after the emit would miss the value.
    QObject::connect(box, &HVSelectBoxQt::selected, receiver, slot);
    return run(box);
}

#endif
