#ifndef HVSPECLISTQT_H
#define HVSPECLISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVTextBrowserQt;
class HVTreeWidgetQt;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTextBrowser;
class QTreeWidgetItem;
class QVBoxLayout;

// The "Database Schema" dialog: the specs and queries of one database in one
// list, with the definition text of the selected one beside it. It adds,
// clones, edits and deletes them (a spec still in use can be merged into one
// of the same text), test-builds them all, applies the specs to every record,
// and writes or reads them as a definitions file.
class HVSpecListQt : public HVDialogQt {
    Q_OBJECT

public:
    HVSpecListQt(QWidget* parent, Qt::WindowFlags flags);
    ~HVSpecListQt() override;

    // Opens the dialog modally; specId names a spec whose script errors are
    // listed at opening (-1 for none). The callback gets finished_closing(int).
    static int open(HVDatabase* database, int specId, HVSlotQt callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int set_up(bool again);
    int show_details();
    int arrange_panels();
    int show_script_errors(int specId);
    int build_all();
    int apply_all();

    const std::string& latest_compile() const { return m_latestCompile; }
    bool need_apply() const { return m_needApply; }

    HVSpecListQt(const HVSpecListQt&) = delete;
    HVSpecListQt& operator=(const HVSpecListQt&) = delete;

signals:
    void specs_applied();

public slots:
    void import_pressed();
    void confirm_import(string fileName);
    void export_pressed();
    void confirm_export(string fileName);
    void close_pressed();
    void confirm_apply(string button);
    void add_pressed();
    void confirm_add(string button);
    void add_spec_pressed();
    void add_query_pressed();
    void clone_pressed();
    void delete_pressed();
    void confirm_delete(string button, HVIdList ids);
    void confirm_merge(string button, HVIdList ids);
    void edit_pressed();
    void build_pressed();
    void apple_pressed();
    void selection_changed();
    void on_specList_itemActivated(QTreeWidgetItem* item);
    void edit_completed(int id);
    void build_close_pressed();
    void details_close_pressed();

private:
    void setup_ui();
    void retranslate_ui();
    void add_buttons();
    int selected_id() const;
    bool is_narrow() const;
    void select_only(int id);
    HVSlotQt edit_callback();
    // Opens the spec or query editor on the selected record (or on a copy of
    // it); false when the selection names neither.
    bool open_editor_on_selection(bool copy, int& status);
    int after_editor(int status, bool clearSelection);
    int fail_build(int status, int id);
    int refuse_delete(const std::string& text);
    int check_spec_deletable(int id, std::string& names, bool& stop);
    bool step_stopped(const std::function<int()>& step);
    int save_step();
    int delete_listed(const HVIdList& ids);
    int delete_one(int id);
    int merge_specs(int fromId, int toId);
    void end_slot(int status);

    QVBoxLayout* verticalLayout_4;
    HVButtonBoxQt* mButtonBox;
    QHBoxLayout* horizontalLayout_2;
    HVTreeWidgetQt* specList;
    HVTextBrowserQt* specDetails;
    QFrame* closeButtonFrame;
    QVBoxLayout* verticalLayout_3;
    QPushButton* closeDetailsButton;
    QGroupBox* buildBox;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout;
    QTextBrowser* resultsText;
    QVBoxLayout* verticalLayout;
    QPushButton* buildCloseButton;
    HVButtonBoxQt* buttonBox;

    HVDatabase* m_database;
    std::string m_latestCompile;
    bool m_needApply;
    QPushButton* m_cloneButton;
    QPushButton* m_editButton;
    QPushButton* m_deleteButton;
    QPushButton* m_buildButton;
    QPushButton* m_applyButton;
};

#endif
