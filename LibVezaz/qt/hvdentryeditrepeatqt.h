#ifndef HVDENTRYEDITREPEATQT_H
#define HVDENTRYEDITREPEATQT_H

#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <iosfwd>

class HVDateRepeatFormQt;
class HVDateSlot;
class HVRepeatConfig;
class QScrollArea;

// The repeat tab of the entry edit dialog: the repeat-rule editor on the
// entry's rule, work days and times; the entry's rule changes only on the
// final apply.
class HVDEntryEditRepeatQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDEntryEditRepeatQt(HVDatabase* database, HVDEntry* entry, bool isNew, QWidget* parent);
    ~HVDEntryEditRepeatQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;
    int update_display() override;

    int initialise(HVRepeatConfig* workDays, const HVDateSlot& slot, bool showSequence);
    HVDateRepeatFormQt* repeat_form() const { return m_repeatForm; }

    HVDEntryEditRepeatQt(const HVDEntryEditRepeatQt&) = delete;
    HVDEntryEditRepeatQt& operator=(const HVDEntryEditRepeatQt&) = delete;

signals:
    void create_sequence_sig(int count);

public slots:
    void reset_seed();
    void create_sequence(int count);
    void reload_repeat();

private:
    void build_form();

    QScrollArea* m_scrollArea;
    HVDateRepeatFormQt* m_repeatForm;
};

#endif
