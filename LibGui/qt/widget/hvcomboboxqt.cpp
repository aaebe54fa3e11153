// The drop-down list filled from texts or (id, name) tables that tells the choice as an id.
#include "LibGui/qt/widget/hvcomboboxqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"

#include <QFocusEvent>
#include <QIcon>
#include <QLine>
#include <QSignalBlocker>

HVComboBoxQt::HVComboBoxQt(QWidget* parent) : QComboBox(parent) {
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HVComboBoxQt::item_selected);
}

HVComboBoxQt::~HVComboBoxQt() = default;

std::ostream& HVComboBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVComboBoxQt", &out, indent);
    return d.flush();
}

void HVComboBoxQt::add_item(const HVId& id, const std::string& text) {
    addItem(QIcon(), QString::fromStdString(text), QVariant(id.to_qline()));
}

int HVComboBoxQt::fill_strings(const std::vector<std::string>& texts, const std::string& current) {
    const QSignalBlocker blocker(this);
    clear();
    int chosen = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int index = static_cast<int>(i);
        add_item(HVId(index, -1, -1), texts[i]);
        if (texts[i] == current) chosen = index;
    }
    // The last equal text wins; with no texts the combo stays empty.
    setCurrentIndex(chosen);
    return HVErrC_ok;
}

int HVComboBoxQt::fill_choices(const HVIdString& names, const HVId& current) {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < names.size(); ++i) {
        add_item(names.id_at(i), names.name_at(i));
        if (names.id_at(i) == current) setCurrentIndex(i);
    }
    return HVErrC_ok;
}

void HVComboBoxQt::select_id(const HVId& id) {
    const int index = findData(QVariant(id.to_qline()), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

HVId HVComboBoxQt::current_id() const { return id_at(currentIndex()); }

std::string HVComboBoxQt::current_text() const { return currentText().toStdString(); }

void HVComboBoxQt::item_selected(int index) { emit idSelected(id_at(index)); }

// Two-way choices toggle by tap only under the touch layout, which this build
// does not have.
void HVComboBoxQt::focusInEvent(QFocusEvent* event) { QComboBox::focusInEvent(event); }

// No entry holds the empty line, which reads as 0/0/0.
HVId HVComboBoxQt::id_at(int index) const { return HVId(itemData(index, Qt::UserRole).toLine()); }
