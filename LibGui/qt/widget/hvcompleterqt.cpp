// The program's completer: its choices and their match anywhere in a choice, ignoring case.
#include "LibGui/qt/widget/hvcompleterqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/extract.h"

#include <QStringList>
#include <QStringListModel>

// Offers completion over a list of strings kept in m_choices. set_choices() and assignment copy
// that list through rebuild_model() into the string model that Qt's completion reads, while
// matching_choices() searches the list itself and needs no model. The show-all flag is only stored
// here, for callers to read.
HVCompleterQt::HVCompleterQt(QObject* parent) : QCompleter(parent), m_showAll(false) {
    // The completer is the model's parent, so the model is deleted with it.
    setModel(new QStringListModel(this));
    apply_settings();
}

// A QCompleter cannot be copied, so the base starts afresh without a parent, and whoever makes the
// copy must delete it.
HVCompleterQt::HVCompleterQt(const HVCompleterQt& other)
    : QCompleter(static_cast<QObject*>(nullptr)), m_choices(other.m_choices), m_showAll(other.m_showAll) {
    apply_settings();
}

HVCompleterQt& HVCompleterQt::operator=(const HVCompleterQt& other) {
    if (this == &other) return *this;
    m_choices = other.m_choices;
    m_showAll = other.m_showAll;
    // The target keeps its own model and parent; only the texts in the model are replaced.
    rebuild_model();
    return *this;
}

HVCompleterQt::~HVCompleterQt() {}

std::ostream& HVCompleterQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCompleterQt", &out, indent);
    for (size_t i = 0; i < m_choices.size(); ++i) d.add("m_choices", m_choices[i], static_cast<int>(i));
    d.add("m_showAll", dump_text(m_showAll));
    return out;
}

void HVCompleterQt::apply_settings() {
    setCaseSensitivity(Qt::CaseInsensitive);
    // Typing "ar" offers "Mars" as well as "Arles".
    setFilterMode(Qt::MatchContains);
}

void HVCompleterQt::set_choices(const std::vector<std::string>& choices) {
    // choices() returns a reference to this very list, so passing it back in only rebuilds the
    // model.
    if (&choices != &m_choices) m_choices = choices;
    rebuild_model();
}

void HVCompleterQt::rebuild_model() {
    auto* list = qobject_cast<QStringListModel*>(model());
    // A copy has no model, and there the list alone is kept.
    if (list == nullptr) return;
    QStringList texts;
    for (const std::string& choice : m_choices) texts << QString::fromStdString(choice);
    list->setStringList(texts);
}

std::vector<std::string> HVCompleterQt::matching_choices(const std::string& typed) const {
    // Empty input matches everything. The results keep the order of the list, with its duplicates.
    if (typed.empty()) return m_choices;
    std::vector<std::string> found;
    for (const std::string& choice : m_choices)
        if (find_ignore_case(typed, choice) != std::string::npos) found.push_back(choice);
    return found;
}

int HVCompleterQt::choice_count() const {
    return static_cast<int>(m_choices.size());
}

bool HVCompleterQt::show_all() const {
    return m_showAll;
}

void HVCompleterQt::set_show_all(bool showAll) {
    m_showAll = showAll;
}

void HVCompleterQt::reset() {
    m_choices.clear();
    m_showAll = false;
    apply_settings();
}
