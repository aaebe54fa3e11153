/*
 * Declares a dialog that lists the prayer types and leads to their editor. Callers use open(),
 * which constructs the dialog, runs setup() and hands it to the widget manager. The add and select
 * slots call the editor and then refill the list through update_display().
 */
#ifndef TYPELISTQT_H
#define TYPELISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVTreeWidgetQt;
class HVVezaz;
class QVBoxLayout;

// Every prayer type by name: a click shows the type, Add makes a new one.
class TypeListQt : public HVDialogQt {
    Q_OBJECT

public:
    TypeListQt(HVVezaz* database, QWidget* parent);
    ~TypeListQt() override;

    static int open(HVVezaz* database, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVTreeWidgetQt* type_list() const { return typeList; }

    TypeListQt(const TypeListQt&) = delete;
    TypeListQt& operator=(const TypeListQt&) = delete;

public slots:
    void close_pressed();
    void add_pressed();
    void on_typeList_idSelected();

private:
    void setup_ui(QDialog* dialog);
    int setup();

    // Not deleted by the destructor, so the database must outlive the dialog.
    HVVezaz* m_database;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVTreeWidgetQt* typeList;
    HVButtonBoxQt* buttonBox;
};

#endif
