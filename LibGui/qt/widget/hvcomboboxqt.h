#ifndef HVCOMBOBOXQT_H
#define HVCOMBOBOXQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QComboBox>

#include <iosfwd>
#include <string>
#include <vector>

class HVIdString;
class QFocusEvent;

// A drop-down list whose entries each carry an id, so that windows fill it
// from (id, name) tables or plain texts and learn the choice as an id.
class HVComboBoxQt : public QComboBox {
    Q_OBJECT
public:
    explicit HVComboBoxQt(QWidget* parent);
    ~HVComboBoxQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Signals stay live: the first entry of an empty combo becomes current.
    void add_item(const HVId& id, const std::string& text);
    // Entry i gets the id (i, -1, -1); no signal. Always OK.
    int fill_strings(const std::vector<std::string>& texts, const std::string& current);
    // No signal. Always OK.
    int fill_choices(const HVIdString& names, const HVId& current);
    // Exact id, sequence and group; silent, and nothing when no entry has it.
    void select_id(const HVId& id);
    HVId current_id() const;
    std::string current_text() const;

signals:
    void idSelected(HVId id);

public slots:
    void item_selected(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    HVId id_at(int index) const;
};

#endif
