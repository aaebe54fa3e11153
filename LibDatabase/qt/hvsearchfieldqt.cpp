// The search bar: the typed text as a one-condition query, its hits or its list.
#include "LibDatabase/qt/hvsearchfieldqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvquerycondspec.h"
#include "LibDatabase/db/query/hvquerycondtext.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegExp>

namespace {

// Turns the typed text into a query and reports its hits by signal. The text takes one of three
// forms: "$<Spec>=Person" asks for a spec, "$<Age>=42" for the value of one variable, and other
// text is looked for in the "*" field. A press runs the query when m_changed is set and otherwise
// moves m_hit on by one. The rows go into the result table handed in by the caller, which must
// outlive the searches made here, and report_hit reads them from there.
const std::string kSpecPrefix = "$<Spec>=";
const std::string kVariablePrefix = "$<";
const std::string kVariableEnd = ">=";

QPushButton* new_bar_button(QWidget* parent, const char* name, const char* icon, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

}  // namespace

HVSearchFieldQt::HVSearchFieldQt(HVDatabase* database, const std::string& object, const std::string& field,
                                 HVQueryResult* result, QWidget* parent)
    : QWidget(parent),
      m_searchField(nullptr),
      m_searchButton(nullptr),
      m_closeButton(nullptr),
      m_listButton(nullptr),
      m_database(database),
      m_object(object),
      m_field(field),
      m_result(result),
      m_changed(true),
      m_hit(0) {
    // m_changed starts as true, so the first press runs a query even if nothing was typed.
    setup_ui();
}

HVSearchFieldQt::~HVSearchFieldQt() = default;

void HVSearchFieldQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVSearchFieldQt");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_searchField = new HVLineEditQt(this);
    m_searchField->setObjectName("searchField");
    m_searchField->setToolTip(tr("The text to search for."));
    m_searchButton = new_bar_button(this, "searchButton", ":/LibGui/images/32/Find.png", tr("Search."));
    m_listButton = new_bar_button(this, "listButton", ":/LibGui/images/16/Menu.png",
                                  tr("List every match instead of stepping through them."));
    m_listButton->setCheckable(true);
    m_closeButton = new_bar_button(this, "closeButton", ":/LibGui/images/16/Close.png", tr("Close the search bar."));
    layout->addWidget(m_searchField);
    layout->addWidget(m_searchButton);
    layout->addWidget(m_listButton);
    layout->addWidget(m_closeButton);
    // Connects the on_... slots by object name, so the field and the buttons must have their names
    // by now.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVSearchFieldQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSearchFieldQt", &out, indent);
    d.add("m_object", m_object);
    d.add("m_field", m_field);
    d.add("m_changed", m_changed ? "1" : "0");
    d.add("m_hit", std::to_string(m_hit));
    return d.flush();
}

void HVSearchFieldQt::on_searchField_textChanged(QString) {
    // The rows of the former text stay in the result table, but the next press will not step
    // through them.
    m_changed = true;
    m_hit = 0;
}

// Pressing Return again on the same text therefore steps to the next hit.
void HVSearchFieldQt::on_searchField_returnPressed() { on_searchButton_pressed(); }

// The text, the result and the hit stay, so showing the bar again goes on where it was.
void HVSearchFieldQt::on_closeButton_pressed() { hide(); }

// A plain text is looked for as written: it is escaped before the pattern
// is made of it, so "C++" or "a.b" match themselves.
bool HVSearchFieldQt::add_condition(HVQuery& query, const std::string& text) const {
    // Tested before the general variable form, which shares its "$<" start and would take "Spec"
    // for a variable name. A text shorter than the prefix just compares unequal.
    if (text.compare(0, kSpecPrefix.size(), kSpecPrefix) == 0) {
        query.add_condition(new HVQueryCondSpec(m_object, text.substr(kSpecPrefix.size()), "Exact"));
        return true;
    }
    if (text.compare(0, kVariablePrefix.size(), kVariablePrefix) == 0) {
        // In "$<Age>=42" the end mark is found at 5, so the name is the three characters from 2,
        // "Age", and the value starts at 7, "42".
        const size_t end = text.find(kVariableEnd, kVariablePrefix.size());
        // A half-typed form such as "$<Age" or "$<Age>=" asks for no search, rather than being
        // looked for as plain text.
        if (end == std::string::npos) return false;
        const std::string name = text.substr(kVariablePrefix.size(), end - kVariablePrefix.size());
        const std::string value = text.substr(end + kVariableEnd.size());
        if (name.empty() || value.empty()) return false;
        query.add_condition(new HVQueryCondText(m_object, name, value, std::string()));
        return true;
    }
    // "a.b" becomes ".*a\.b.*", which lets other characters stand on either side. An empty text
    // becomes ".*.*".
    const std::string pattern = ".*" + QRegExp::escape(QString::fromStdString(text)).toStdString() + ".*";
    query.add_condition(new HVQueryCondRegex(m_object, "*", pattern, std::string()));
    return true;
}

// Runs the query of the search text; a failed run leaves the text changed,
// so that the next press runs it again.
int HVSearchFieldQt::run_search() {
    HVQuery query;
    // Returns before the result table is touched, and the text stays marked as changed.
    if (!add_condition(query, m_searchField->get_text())) return HVErrC_okCancel;
    if (is_error(query.add_field(new HVQueryField(m_field, m_object, m_field, std::string()))))
        return trace_error(HV_LOCATION);
    m_result->set_use_row_headers(false);
    const int status = query.run(m_database, *m_result);
    if (is_error(status)) {
        trace_error(HV_LOCATION);
        // A result below 2 goes on, and the run counts as done.
        if (display_error_status(status, 2) >= 2) return status;
    }
    m_changed = false;
    m_hit = 0;
    return HVErrC_ok;
}

void HVSearchFieldQt::report_hit() {
    if (m_listButton->isChecked()) {
        // With the list on, the owner shows the whole table and no single hit is selected.
        emit search_done();
        return;
    }
    // Steps round: with three rows, hit 3 becomes 0 again. If there is no row to read, nothing is
    // emitted.
    if (m_hit >= m_result->row_id_count()) m_hit = 0;
    if (const HVQueryId* ids = m_result->row_ids(m_hit)) emit select_id(ids->id_at(0));
}

void HVSearchFieldQt::on_searchButton_pressed() {
    if (!m_database || !m_result) return;
    if (m_changed) {
        if (run_search() != HVErrC_ok) return;
    } else {
        // The run itself reported hit 0, so the next press reports hit 1.
        ++m_hit;
    }
    report_hit();
}
