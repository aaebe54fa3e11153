#ifndef HVFORMQT_H
#define HVFORMQT_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <QString>
#include <QWidget>

#include <iosfwd>
#include <string>

class HVFormItemQt;
class QGridLayout;

// A generated form: its items laid out in a grid, labels beside or above the
// fields, exactly as tall as its rows, every item's change relayed as its own.
class HVFormQt : public QWidget {
    Q_OBJECT

public:
    explicit HVFormQt(QWidget* parent);
    ~HVFormQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // A negative position appends; the form owns the item.
    void add_item(HVFormItemQt* item, int position);
    int build();
    HVFormItemQt* find_item(const std::string& label) const;
    HVFormItemQt* find_item_by_id(int id) const;
    HVFormItemQt* item(int index) const;
    int count() const;
    void clear();
    QWidget* last_editor() const;
    void focus_first();
    void set_layout_mode(int mode);
    int layout_mode() const { return m_layoutMode; }
    void set_owner(QWidget* owner);
    QWidget* owner() const { return m_owner; }
    QGridLayout* grid() const { return m_grid; }
    // The columns of the arrangement in effect: 1 labels above, 2 beside.
    int columns() const;

    HVFormQt(const HVFormQt&) = delete;
    HVFormQt& operator=(const HVFormQt&) = delete;

signals:
    void value_changed(QString label, QString value);
    void id_changed(int id, QString value);

private:
    int create_editors(int mode);
    void choose_arrangement(int width);
    void rearrange(int columns);
    void fix_height();

    HVPtrArray<HVFormItemQt> m_item;
    int m_fieldWidth;
    int m_layoutMode;
    QGridLayout* m_grid;
    QWidget* m_owner;
    int m_columns;
};

#endif
