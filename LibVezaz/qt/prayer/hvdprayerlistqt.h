#ifndef HVDPRAYERLISTQT_H
#define HVDPRAYERLISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibObject/object/hvidlist.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDPrayer;
class HVGuideFormQt;
class HVLabelQt;
class HVTreeWidgetQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

// The prayers of one prayer type with their schedule, score, review and
// prayer state. In review mode it walks a queue of types: each is marked
// reviewed as it comes up, Start Review pages through its prayers that need
// review, then the next type follows until the queue is empty.
class HVDPrayerListQt : public HVDialogQt {
    Q_OBJECT

public:
    // An empty vector opens nothing and succeeds.
    static int open(HVVezaz* database, std::vector<int> typeIds, bool review, QWidget* parent);
    static int open_type(HVVezaz* database, int typeId, bool review, QWidget* parent);
    // One row per prayer of the person (any when negative) and type (any when
    // negative); the flags choose the columns. Shared with the person view.
    static int fill_prayer_tree(QTreeWidget* tree, HVVezaz* database, int personId, int typeId, bool tickColumn,
                                bool personPrefix, bool typeColumn, bool reviewColumn, bool prayColumn,
                                bool scoreColumn, bool baseColumn);
    // "Will pray 3 Familys each day." and its kin, from the type's daily count.
    static std::string daily_text(const std::string& typeName, int dailyCount);

    ~HVDPrayerListQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int type_id() const { return m_typeId; }
    bool is_review() const { return m_review; }
    const std::vector<int>& type_queue() const { return m_typeQueue; }
    HVTreeWidgetQt* prayer_list() const { return m_prayerList; }

    HVDPrayerListQt(const HVDPrayerListQt&) = delete;
    HVDPrayerListQt& operator=(const HVDPrayerListQt&) = delete;

public slots:
    void close_pressed();
    void on_prayerList_idSelected();
    void add_pressed();
    void review_pressed();
    void review_finished();
    void mark_review();
    void mark_pray();
    void delete_pressed();
    void confirm_delete(string answer, HVId id);
    void delete_multi();
    void confirm_delete_prayer(string answer, HVIdList ids);
    void edit_pressed();
    void do_refresh();

private:
    HVDPrayerListQt(HVVezaz* database, std::vector<int> typeIds, bool review, QWidget* parent);

    void setup_form();
    void setup_list();
    void add_buttons();
    void next_type();
    HVDPrayer* selected_prayer() const;
    void draw_buttons();
    void draw_guide();
    void draw_review_label();
    void leave_tick_mode();

    int do_view_selected();
    int do_add();
    int do_edit();
    int do_review();
    int do_review_finished();
    int do_mark(bool review);
    int do_delete_one(const HVId& id);
    int do_delete_many(const HVIdList& ids);

    HVVezaz* m_database;
    std::vector<int> m_typeQueue;
    int m_typeId;
    bool m_review;

    QVBoxLayout* m_verticalLayout;
    HVButtonBoxQt* m_mButtonBox;
    HVGuideFormQt* m_guideForm;
    QFrame* m_reviewFrame;
    QVBoxLayout* m_verticalLayout2;
    HVLabelQt* m_reviewLabel;
    HVTreeWidgetQt* m_prayerList;
    HVButtonBoxQt* m_buttonBox;

    QPushButton* m_startReviewButton;
    QPushButton* m_reviewButton;
    QPushButton* m_prayButton;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
};

#endif
