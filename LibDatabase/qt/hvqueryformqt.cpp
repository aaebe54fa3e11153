// The dialog that asks the answers to a query's prompts.
#include "LibDatabase/qt/hvqueryformqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"

#include <QVBoxLayout>

HVQueryFormQt::HVQueryFormQt(HVQuery* query, QWidget* parent)
    : HVDialogQt(parent), m_form(nullptr), m_buttonBox(nullptr), m_query(query) {
    setup_ui();
}

// The fields report their last edit as they lose the focus, also while the
// dialog goes; by then the query may be gone.
HVQueryFormQt::~HVQueryFormQt() { stop_taking_answers(); }

void HVQueryFormQt::stop_taking_answers() {
    disconnect(m_form, nullptr, this, nullptr);
    m_query = nullptr;
}

// One text field per prompt, labelled with its title and holding its answer.
void HVQueryFormQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVQueryFormQt");
    setWindowTitle(tr("Query"));
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_form = new HVFormQt(this);
    m_form->setObjectName("promptForm");
    for (int i = 0; m_query && i < m_query->prompt_count(); ++i) {
        const HVQueryPrompt* prompt = m_query->prompt_at(i);
        auto* item = new HVFormItemQt();
        item->set_text(prompt->title(), prompt->value());
        m_form->add_item(item, -1);
    }
    display_error_status(m_form->build(), 2);
    layout->addWidget(m_form);
    layout->addStretch();
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_buttonBox->add_ok_cancel_connected(this, &HVQueryFormQt::ok_pressed, this, &HVQueryFormQt::cancel_pressed);
    layout->addWidget(m_buttonBox);
    connect(m_form, &HVFormQt::value_changed, this, &HVQueryFormQt::form_changed);
}

std::ostream& HVQueryFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryFormQt", &out, indent);
    d.add("m_query", m_query ? m_query->name() : std::string());
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

void HVQueryFormQt::form_changed(QString name, QString value) {
    if (!m_query) return;
    if (HVQueryPrompt* prompt = m_query->find_prompt(name.toStdString())) prompt->set_value(value.toStdString());
}

// The answers go into the query as quoted values, so an answer cannot add
// statements of its own.
void HVQueryFormQt::ok_pressed() {
    if (m_query) {
        const int status = m_query->apply_prompts();
        if (is_error(status)) trace_error(HV_LOCATION);
        if (display_error_status(status, 2) >= 2) return;
    }
    stop_taking_answers();
    close_dialog(HVErrC_ok, false);
}

void HVQueryFormQt::cancel_pressed() {
    stop_taking_answers();
    close_dialog(HVErrC_okCancel, false);
}
