/*
 * Moves one shortcut's data between the database object and a form. Opening starts the edit and
 * builds the dialog; update_display() then carries values from the shortcut to the widgets, and
 * apply() carries them back. The shortcut pointer is the state they share, and the modify choice
 * is written to it immediately because the visible fields depend on it. Ok applies, commits,
 * signals and closes, while Cancel drops the edit and closes.
 */
#ifndef HVDPRAYERSHORTCUTEDITQT_H
#define HVDPRAYERSHORTCUTEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDatabase;
class HVDPrayerShortcut;
class HVLineEditQt;
class HVScrollAreaQt;
class HVTextEditQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// Creates or edits one prayer shortcut. The shortcut is held under a database
// edit from open to Ok (committed as "Edit Type") or Cancel (rolled back; a
// shortcut made for the edit goes again).
class HVDPrayerShortcutEditQt : public HVDialogQt {
    Q_OBJECT

public:
    // Expects a shortcut that is already under edit, as open() arranges; the constructor doesn't
    // begin one.
    HVDPrayerShortcutEditQt(HVVezaz* database, HVDPrayerShortcut* shortcut, QWidget* parent);
    ~HVDPrayerShortcutEditQt() override;

    // A negative id makes a new shortcut. A non-empty slot text on parent
    // receives edit_complete(int) after Ok.
    static int open(HVDatabase* database, int shortcutId, std::string slot, QObject* parent);

    // With ok false the values reach the shortcut but are not committed, and edit_complete isn't
    // sent.
    int apply(bool ok) override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVDPrayerShortcut* shortcut() const { return m_shortcut; }

    HVDPrayerShortcutEditQt(const HVDPrayerShortcutEditQt&) = delete;
    HVDPrayerShortcutEditQt& operator=(const HVDPrayerShortcutEditQt&) = delete;

signals:
    // The string-based connection in open() spells out this signature, so a change here must be
    // made there too.
    void edit_complete(int shortcutId);

public slots:
    void schedule_pressed();
    void on_modifyCombo_currentIndexChanged(int index);
    void ok_pressed();
    void cancel_pressed();
    void dialog_opened();

private:
    // Calls the four form methods below it in a fixed order; setup() follows once the widgets
    // exist.
    void setup_ui();
    void build_grid();
    void build_checks();
    void retranslate_tips();
    void set_tab_order();
    void setup();
    void update_modify_fields();

    HVVezaz* m_database;
    // Not owned. Both ending paths use its id, so it must stay valid until the dialog has closed.
    HVDPrayerShortcut* m_shortcut;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* mButtonBox;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    HVLineEditQt* nameField;
    QLabel* typeLabel;
    HVComboBoxQt* typeCombo;
    QLabel* modifyLabel;
    HVComboBoxQt* modifyCombo;
    QHBoxLayout* scoreGroup;
    // A label, so the schedule is shown here but changed through urgencyButton.
    QLabel* urgencyField;
    QPushButton* urgencyButton;
    QHBoxLayout* addGroup;
    QLabel* addLabel;
    // Holds the amount for both adding and subtracting; addLabel tells which one applies.
    QLineEdit* addField;
    QLabel* todayLabel;
    HVComboBoxQt* todayCombo;
    QCheckBox* editDetailsCheck;
    QCheckBox* addUpdateCheck;
    QCheckBox* goNextCheck;
    QFrame* countFrame;
    QHBoxLayout* horizontalLayout_2;
    QCheckBox* countCheck;
    HVLineEditQt* countField;
    QSpacerItem* horizontalSpacer;
    QCheckBox* focusCheck;
    QFrame* frame;
    QHBoxLayout* horizontalLayout;
    QLabel* focusDaysLabel1;
    HVLineEditQt* daysField;
    QLabel* focusDaysLabel2;
    QCheckBox* contactCheck;
    QCheckBox* contactOnceCheck;
    QLabel* label;
    HVTextEditQt* descriptionField;
    QSpacerItem* verticalSpacer;
    HVButtonBoxQt* buttonBox;
};

#endif
