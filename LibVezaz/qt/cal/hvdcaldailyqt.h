#ifndef HVDCALDAILYQT_H
#define HVDCALDAILYQT_H

#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class HVLabelQt;
class HVSelectListQt;
class HVVezaz;
class QFrame;
class QLabel;
class QVBoxLayout;

// The page on which the user picks the measured values recorded at the end of
// each day ("Daily") and those also updated during it ("Day so far"). The
// choice lives on the targets, as the exercise categories they count.
class HVDCalDailyQt : public HVWidgetQt {
public:
    explicit HVDCalDailyQt(QWidget* parent);
    ~HVDCalDailyQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    // Ok changes only the rows whose tick the user changed (a redraw keeps
    // those ticks), so a page drawn before another page changed the categories
    // cannot undo that change with its stale ticks.
    int apply(bool ok) override;

    int set_vezaz(HVVezaz* vezaz);

    HVDCalDailyQt(const HVDCalDailyQt&) = delete;
    HVDCalDailyQt& operator=(const HVDCalDailyQt&) = delete;

private:
    void setup_ui();
    void retranslate_ui();
    // The categories of the list's changed rows onto their targets; counts the targets changed.
    int apply_list(const HVSelectListQt* list, const std::vector<bool>& drawn, const std::string& category);
    // The ticks of the list that differ from the drawn ones: target id to tick.
    std::map<int, bool> user_changes(const HVSelectListQt* list, const std::vector<bool>& drawn) const;

    HVVezaz* m_vezaz;
    // The targets of the last redraw, in list order, and their ticks as drawn.
    std::vector<int> m_shownTargets;
    std::vector<bool> m_drawnDaily;
    std::vector<bool> m_drawnDay;

    QVBoxLayout* verticalLayout;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout_2;
    HVLabelQt* dailyLabel;
    HVSelectListQt* dailyList;
    QLabel* dayLabel;
    HVSelectListQt* dayList;
};

#endif
