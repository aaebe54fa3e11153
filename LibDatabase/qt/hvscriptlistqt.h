#ifndef HVSCRIPTLISTQT_H
#define HVSCRIPTLISTQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBObject;
class HVTreeWidgetQt;
class QPushButton;
class QTreeWidgetItem;

// The scripts of one record: its own (added, edited and deleted here through
// the script editor) and, for viewing, those of its spec.
class HVScriptListQt : public HVWidgetQt {
    Q_OBJECT

public:
    HVScriptListQt(HVDatabase* database, HVDBObject* owner, QWidget* parent);
    ~HVScriptListQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVTreeWidgetQt* script_list() const { return m_scriptList; }
    HVTreeWidgetQt* spec_script_list() const { return m_specScriptList; }

    HVScriptListQt(const HVScriptListQt&) = delete;
    HVScriptListQt& operator=(const HVScriptListQt&) = delete;

public slots:
    void on_addScriptButton_pressed();
    void on_editScriptButton_pressed();
    void on_deleteScriptButton_pressed();
    void delete_confirmed(string button, HVId id);
    void user_id_activated(int index);
    void spec_id_activated(int index);

private slots:
    void user_row_activated(QTreeWidgetItem* row);
    void spec_row_activated(QTreeWidgetItem* row);

private:
    void setup_ui();
    // The selected script's index, or -1 when none or out of range.
    int selected_index() const;
    // False, with the user told, while another edit holds the owner.
    bool owner_free();
    int open_editor(HVDBObject* owner, int index, bool editable);
    int delete_script(int index);

    HVTreeWidgetQt* m_scriptList;
    HVTreeWidgetQt* m_specScriptList;
    QPushButton* m_addButton;
    QPushButton* m_editButton;
    QPushButton* m_deleteButton;
    HVDatabase* m_database;
    HVDBObject* m_owner;
};

#endif
