#ifndef HVDENTRYVIEWDLGQT_H
#define HVDENTRYVIEWDLGQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>

class HVDEntryViewQt;
class HVId;
class HVIdList;
class HVVezaz;
class QVBoxLayout;

// The dialog through which the program views vezaz entries: one paging
// entry view in nested mode (links open further dialogs), embedded in the
// caller's window or run modally, its end reported through a callback.
class HVDEntryViewDlgQt : public HVDialogQt {
    Q_OBJECT
public:
    explicit HVDEntryViewDlgQt(QWidget* parent);
    ~HVDEntryViewDlgQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    static int view_entries(HVVezaz* database, const HVIdList& ids, int index, bool embed, HVSlotQt callback,
                            QWidget* parent);
    static int view_entry(HVVezaz* database, const HVId& id, bool embed, HVSlotQt callback, QWidget* parent);

    HVDEntryViewQt* entry_view() const { return m_entryView; }

    HVDEntryViewDlgQt(const HVDEntryViewDlgQt&) = delete;
    HVDEntryViewDlgQt& operator=(const HVDEntryViewDlgQt&) = delete;

private:
    void build_form();

    QVBoxLayout* m_layout;
    HVDEntryViewQt* m_entryView;
};

#endif
