#ifndef PRAYERGROUPLISTQT_H
#define PRAYERGROUPLISTQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVGuideFormQt;
class HVTreeWidgetQt;
class PrayerDB;
class QVBoxLayout;

// Every prayer group of the database: a click views the group, "+" makes a
// new one, the context menu edits or deletes one. The list changes nothing
// itself; the group windows and the person manager do.
class PrayerGroupListQt : public HVDialogQt {
    Q_OBJECT

public:
    PrayerGroupListQt(PrayerDB* database, QWidget* parent);
    ~PrayerGroupListQt() override;

    static int open(PrayerDB* database, QWidget* parent);

    int apply_and_close() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVGuideFormQt* guide_form() const { return guideForm; }
    HVTreeWidgetQt* group_list() const { return groupList; }
    HVButtonBoxQt* button_box() const { return buttonBox; }
    int new_group_id() const { return m_newGroupId; }

    PrayerGroupListQt(const PrayerGroupListQt&) = delete;
    PrayerGroupListQt& operator=(const PrayerGroupListQt&) = delete;

public slots:
    void close_pressed();
    void add_pressed();
    void group_added();
    void on_groupList_idSelected();
    void details_closed(int result);
    void edit_closed(int result);
    void delete_pressed();
    void confirm_delete(string button, HVId id);
    void edit_pressed();

private:
    void setup_ui(QDialog* dialog);
    int setup();
    int selected_id() const;
    // The entry view dialog on the group, its end reported to details_closed.
    int view_group(int groupId);

    PrayerDB* m_database;
    int m_newGroupId;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVGuideFormQt* guideForm;
    HVTreeWidgetQt* groupList;
    HVButtonBoxQt* buttonBox;
};

#endif
