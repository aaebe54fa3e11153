#ifndef HVDPRAYERTYPEEDITQT_H
#define HVDPRAYERTYPEEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDPrayerType;
class HVLineEditQt;
class HVScrollAreaQt;
class HVTimeSelectQt;
class HVTreeWidgetQt;
class HVVezaz;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// Shows one prayer type and, in edit mode, edits it. Edit mode holds the
// type's database edit for the life of the dialog: Ok commits it as
// "Edit Type", Cancel cancels it (a type made for the edit goes again).
class HVDPrayerTypeEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDPrayerTypeEditQt(HVVezaz* database, HVDPrayerType* type, bool editMode, QWidget* parent);
    ~HVDPrayerTypeEditQt() override;

    // A typeId below 0 in edit mode makes a new type. Returns at once; the
    // result comes by finished_closing(int).
    static int open(HVVezaz* database, int typeId, bool editMode, QWidget* parent);
    // The entry edit dialog's way in when no prayer type exists: a new type in
    // edit mode whose finished_closing(int) reaches the callback.
    static int open_new(HVVezaz* database, const HVSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    bool edit_mode() const { return m_editMode; }

    HVDPrayerTypeEditQt(const HVDPrayerTypeEditQt&) = delete;
    HVDPrayerTypeEditQt& operator=(const HVDPrayerTypeEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(string answer);
    void on_scheduleButton_pressed();
    void on_shortcutList_idSelected();
    void on_addButton_pressed();
    void shortcut_selected(int shortcutId);
    void dialog_opened();

private:
    static int open_with(HVVezaz* database, int typeId, bool editMode, const HVSlotQt& callback, QWidget* parent);
    void setup_ui(QDialog* dialog);
    void build_grid();
    void build_shortcuts();
    void retranslate_ui(QDialog* dialog);
    void retranslate_tips();
    int setup();
    void set_tab_order();
    void show_mode();
    void fill_fields();

    HVVezaz* m_database;
    HVDPrayerType* m_type;
    bool m_editMode;
    // The tick and the reminder are filled once: a redraw keeps what the user set.
    bool m_shown;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* mButtonBox;
    QLabel* titleLabel;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    HVLineEditQt* nameField;
    QLabel* scheduleLabel;
    QHBoxLayout* horizontalLayout;
    QLabel* scheduleField;
    QPushButton* scheduleButton;
    QLabel* reviewLabel;
    HVLineEditQt* reviewField;
    QLabel* prayLabel;
    HVLineEditQt* prayField;
    QCheckBox* focusCheckbox;
    QLabel* countLabel;
    HVLineEditQt* countField;
    QLabel* reminderLabel;
    HVTimeSelectQt* reminderField;
    QLabel* maxScoreLabel;
    HVLineEditQt* maxScoreField;
    QGridLayout* gridLayout_2;
    HVTreeWidgetQt* shortcutList;
    QPushButton* addButton;
    QSpacerItem* verticalSpacer;
    HVButtonBoxQt* buttonBox;
};

#endif
