#ifndef HVSELECTLISTQT_H
#define HVSELECTLISTQT_H

#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <iosfwd>
#include <string>

// A pick list: a tree list in check mode with a tick box in front of every
// choice. Fill with begin_fill, add_choice, set_selected_ids, end_fill; read
// the choices back from m_tickedIds.
class HVSelectListQt : public HVTreeWidgetQt {
    Q_OBJECT

public:
    explicit HVSelectListQt(QWidget* parent);
    ~HVSelectListQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    void add_choice(const HVId& id, const std::string& text, bool select);
};

#endif
