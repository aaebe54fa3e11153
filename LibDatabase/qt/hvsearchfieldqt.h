#ifndef HVSEARCHFIELDQT_H
#define HVSEARCHFIELDQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QString>
#include <QWidget>

#include <iosfwd>
#include <string>

class HVDatabase;
class HVLineEditQt;
class HVQuery;
class HVQueryResult;
class QPushButton;

// A search bar over a database: the typed text becomes a one-condition query
// whose result goes to the owner's result table. With the list option on a
// search ends in search_done(); otherwise each press reports the next hit.
class HVSearchFieldQt : public QWidget {
    Q_OBJECT

public:
    HVSearchFieldQt(HVDatabase* database, const std::string& object, const std::string& field,
                    HVQueryResult* result, QWidget* parent);
    ~HVSearchFieldQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVLineEditQt* search_field() const { return m_searchField; }
    QPushButton* list_button() const { return m_listButton; }
    bool is_changed() const { return m_changed; }
    int hit() const { return m_hit; }

    HVSearchFieldQt(const HVSearchFieldQt&) = delete;
    HVSearchFieldQt& operator=(const HVSearchFieldQt&) = delete;

signals:
    void select_id(HVId id);
    void search_done();

public slots:
    void on_searchField_textChanged(QString text);
    void on_searchField_returnPressed();
    void on_searchButton_pressed();
    void on_closeButton_pressed();

private:
    void setup_ui();
    // The condition of the search text; false when the text asks for no search.
    bool add_condition(HVQuery& query, const std::string& text) const;
    int run_search();
    void report_hit();

    HVLineEditQt* m_searchField;
    QPushButton* m_searchButton;
    QPushButton* m_closeButton;
    QPushButton* m_listButton;
    HVDatabase* m_database;
    std::string m_object;
    std::string m_field;
    HVQueryResult* m_result;
    bool m_changed;
    int m_hit;
};

#endif
