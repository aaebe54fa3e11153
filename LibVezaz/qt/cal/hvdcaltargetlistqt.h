#ifndef HVDCALTARGETLISTQT_H
#define HVDCALTARGETLISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QTimer>

#include <iosfwd>
#include <memory>
#include <string>

class HVButtonBoxQt;
class HVTreeWidgetQt;
class HVVezaz;
class QProgressDialog;
class QVBoxLayout;

// The list of the vezaz's calorie targets in their order, with their daily
// amounts, whether they are calculated and their period: targets are added and
// edited in the target editor, deleted and moved up and down. Close has the
// food-composition table reload with the targets as they are now.
class HVDCalTargetListQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDCalTargetListQt(HVVezaz* vezaz, QWidget* parent);
    ~HVDCalTargetListQt() override;

    // Returns once the list has closed.
    static int open(HVVezaz* vezaz, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int set_up(bool again);

    // How long Close waits between two looks at a food-table load under way.
    static const int kLoadPollMs = 1000;

    HVDCalTargetListQt(const HVDCalTargetListQt&) = delete;
    HVDCalTargetListQt& operator=(const HVDCalTargetListQt&) = delete;

public slots:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void delete_completed(string button, HVId id);
    void up_pressed();
    void down_pressed();
    void close_pressed();
    void id_activated(int id);

private:
    void setupUi(QDialog* dialog);
    int selected_id() const;
    void edit(int targetId);
    void move(bool up);
    void refresh();
    // Starts the food table's reload once no load of it runs, then closes.
    void reload_when_idle();
    void set_commands_enabled(bool enabled);

    HVVezaz* m_vezaz;
    QTimer m_loadPoll;
    std::unique_ptr<QProgressDialog> m_progress;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVTreeWidgetQt* targetList;
    HVButtonBoxQt* buttonBox;
};

#endif
