#ifndef HVDENTRYSEQUENCEQT_H
#define HVDENTRYSEQUENCEQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntry;
class HVSlotQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSpinBox;
class QVBoxLayout;

// Turns one event or transaction into a sequence of entries: asks how many
// and how to fill them, then leaves the copying to the vezaz database.
class HVDEntrySequenceQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDEntrySequenceQt(HVDatabase* database, HVDEntry* entry, int count, QWidget* parent);
    ~HVDEntrySequenceQt() override;

    // A count of 0 proposes 10. The callback hears finished_closing(int). The
    // program installs it as the entry edit dialog's sequence opener.
    static int open(HVDatabase* database, HVDEntry* entry, int count, const HVSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int count() const { return m_count; }

    HVDEntrySequenceQt(const HVDEntrySequenceQt&) = delete;
    HVDEntrySequenceQt& operator=(const HVDEntrySequenceQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void setup_ui();
    void build_grid();

    HVDatabase* m_database;
    HVDEntry* m_entry;
    int m_count;
    // The choices are filled once: a redraw keeps what the user set on them.
    bool m_shown;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* countLabel;
    QSpinBox* countField;
    QCheckBox* repeatCheck;
    QCheckBox* dependCheck;
    QCheckBox* incrementCheck;
    QSpacerItem* verticalSpacer;
    HVButtonBoxQt* buttonBox;
};

#endif
