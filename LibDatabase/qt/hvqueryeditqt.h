#ifndef HVQUERYEDITQT_H
#define HVQUERYEDITQT_H

#include "LibDatabase/qt/hvdefeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVLineEditQt;
class HVQuery;
class HVTextEditQt;
class QLabel;

// The editor of one stored query: its name (which the query takes at once)
// and its text in the query language. The query is locked and backed up
// while the dialog is open; Ok builds it and commits "Edit objectquery",
// Cancel restores it, or deletes it again when the dialog made it. The result
// is the query's id after Ok, -1 after Cancel.
class HVQueryEditQt : public HVDefEditQt {
    Q_OBJECT

public:
    // queryId >= 0 edits that query; otherwise a new query, or a copy of
    // copyFromId (named after it with "Copy") when that is not negative.
    static int open(HVDatabase* database, int queryId, int copyFromId, HVSlotQt callback, QWidget* parent);

    HVQueryEditQt(HVDatabase* database, HVQuery* query, QWidget* parent);
    ~HVQueryEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    void set_up(bool again);
    int test_build();

    const std::string& working_text() const { return m_text; }

    HVQueryEditQt(const HVQueryEditQt&) = delete;
    HVQueryEditQt& operator=(const HVQueryEditQt&) = delete;

public slots:
    void on_queryNameField_textChanged(QString text);
    void on_queryDetails_textChanged();
    void ok_pressed() override;
    void cancel_pressed() override;
    void cancel_confirmed(string answer);
    void build_pressed() override;
    void edit_pressed() override;

private:
    void build_form();
    std::string name_problem() const;

    HVQuery* m_query;
    std::string m_text;

    HVButtonBoxQt* m_topBox;
    QLabel* m_nameLabel;
    HVLineEditQt* m_nameField;
    HVTextEditQt* m_details;
    HVButtonBoxQt* m_bottomBox;
};

#endif
