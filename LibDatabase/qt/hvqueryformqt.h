#ifndef HVQUERYFORMQT_H
#define HVQUERYFORMQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <QString>

#include <iosfwd>

class HVButtonBoxQt;
class HVFormQt;
class HVQuery;

// Asks the answers of a query's prompts, one text field per prompt; Ok puts
// them into the query and parses it again.
class HVQueryFormQt : public HVDialogQt {
    Q_OBJECT

public:
    HVQueryFormQt(HVQuery* query, QWidget* parent);
    ~HVQueryFormQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    HVFormQt* form() const { return m_form; }

    HVQueryFormQt(const HVQueryFormQt&) = delete;
    HVQueryFormQt& operator=(const HVQueryFormQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void form_changed(QString name, QString value);

private:
    void setup_ui();
    // The query is not the dialog's: once closing, the dialog leaves it alone.
    void stop_taking_answers();

    HVFormQt* m_form;
    HVButtonBoxQt* m_buttonBox;
    HVQuery* m_query;
};

#endif
