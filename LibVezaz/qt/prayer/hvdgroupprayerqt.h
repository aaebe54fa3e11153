#ifndef HVDGROUPPRAYERQT_H
#define HVDGROUPPRAYERQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVSelectListQt;
class HVVezaz;
class QFrame;
class QLabel;
class QVBoxLayout;

// A group of people praying together through the prayers selected for a
// prayer group: prayers still to pray first, prayed ones below, ticked. While
// the dialog lives its group is the process-wide current prayer group.
class HVDGroupPrayerQt : public HVDialogQt {
    Q_OBJECT

public:
    static int open(HVVezaz* database, int groupId, QWidget* parent);
    // Whether any prayer belongs to the group, and the words for a group without one.
    static bool has_prayers(HVVezaz* database, int groupId);
    static std::string no_prayers_text(const std::string& groupName);

    ~HVDGroupPrayerQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int group_id() const { return m_groupId; }
    bool all_prayed() const { return m_allPrayed; }
    HVSelectListQt* prayer_list() const { return m_prayerList; }

    HVDGroupPrayerQt(const HVDGroupPrayerQt&) = delete;
    HVDGroupPrayerQt& operator=(const HVDGroupPrayerQt&) = delete;

public slots:
    void close_pressed();
    void on_prayerList_idColSelected(int column);
    void checkbox_checked(int id, bool ticked);

private:
    HVDGroupPrayerQt(HVVezaz* database, int groupId, QWidget* parent);

    void setup_form();
    void setup_dialog();
    int do_pray_from(int column);
    int do_tick(int id, bool ticked);

    HVVezaz* m_database;
    int m_groupId;

    QVBoxLayout* m_verticalLayout2;
    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QVBoxLayout* m_verticalLayout;
    HVSelectListQt* m_prayerList;
    QLabel* m_emptyLabel;
    HVButtonBoxQt* m_buttonBox;

    bool m_allPrayed;
};

#endif
