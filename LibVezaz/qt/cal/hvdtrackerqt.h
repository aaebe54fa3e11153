#ifndef HVDTRACKERQT_H
#define HVDTRACKERQT_H

#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"

#include <iosfwd>

class HVLabelQt;
class HVLineEditQt;
class HVVezaz;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

// The fitness-tracker page: whether a tracker is used and how, what it records
// and where the day's total and active energy come from. It edits a copy of the
// vezaz's tracker settings; apply(true) stores it and, when the tracker is
// being switched on, sets up the targets of the values it records.
class HVDTrackerQt : public HVWidgetQt {
public:
    // The record check boxes, in form order.
    static constexpr int kRecordCount = 9;

    explicit HVDTrackerQt(QWidget* parent);
    ~HVDTrackerQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    int set_vezaz(HVVezaz* vezaz);
    void option_toggled(bool checked);

    const HVDTracker& working_copy() const { return m_tracker; }

    HVDTrackerQt(const HVDTrackerQt&) = delete;
    HVDTrackerQt& operator=(const HVDTrackerQt&) = delete;

private:
    void setup_ui();
    void build_tracker_group(QWidget* parent, QVBoxLayout* column);
    QGroupBox* new_group(QWidget* parent, const char* name, QVBoxLayout* column);
    QRadioButton* new_radio(QGroupBox* group, const char* name);
    void retranslate_ui();
    // Again: also grabs the swipe gesture, which does nothing on the desktop.
    void set_up(bool again);
    void read_controls();
    void draw();
    void show_choices();
    void show_groups();
    // The "Daily" (and for Steps "Day so far") category on the targets of the
    // recorded values, unless some target counts daily records already.
    void set_up_targets();

    HVDTracker m_tracker;
    HVVezaz* m_vezaz;
    // The controls show the tracker: the name and some boxes reach it only
    // with the next apply, so a redraw reads them first.
    bool m_drawn;

    QVBoxLayout* verticalLayout;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* contentsLayout;
    QGroupBox* trackerGroup;
    QGridLayout* trackerLayout;
    QCheckBox* trackerCheckbox;
    QLabel* nameLabel;
    HVLineEditQt* nameField;
    QGroupBox* useGroup;
    QRadioButton* useExerciseRadio;
    QRadioButton* useDayRadio;
    QGroupBox* recordGroup;
    QCheckBox* m_recordBoxes[kRecordCount];
    QGroupBox* totalGroup;
    QRadioButton* totalTrackerRadio;
    QRadioButton* totalHarvoltRadio;
    QGroupBox* activeGroup;
    QRadioButton* activeTrackerRadio;
    QRadioButton* activeExerciseRadio;
    HVLabelQt* totalLabel;
};

#endif
