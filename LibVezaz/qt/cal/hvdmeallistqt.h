#ifndef HVDMEALLISTQT_H
#define HVDMEALLISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDMeal;
class HVTreeWidgetQt;
class HVVezaz;
class QVBoxLayout;

// The dialog titled "Meals" that lists every meal, exercise session and
// measurement slot by time, including the built-in meals of the daily record
// and of the ongoing day record. Meals are added and edited in the meal
// editor and deleted under two rules: a food meal and an ordinary exercise
// session always remain, and the built-in meals are never deleted.
class HVDMealListQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDMealListQt(HVVezaz* vezaz, QWidget* parent);
    ~HVDMealListQt() override;

    // Returns once the list has closed.
    static int open(HVVezaz* vezaz, QWidget* parent);

    // Why the meal cannot change to the kind: it is the last food meal, or the
    // last exercise session besides the built-in meals; empty when it can.
    static std::string kind_change_refusal(HVVezaz* vezaz, const HVDMeal* meal, int newKind);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int set_up(bool again);

    HVDMealListQt(const HVDMealListQt&) = delete;
    HVDMealListQt& operator=(const HVDMealListQt&) = delete;

public slots:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void delete_complete(string button, HVId id);
    void close_pressed();
    void id_activated(int id);

private:
    void setupUi(QDialog* dialog);
    void edit(int mealId);
    void refresh();
    // The message that refuses deleting the meal, with its title; false when none does.
    bool delete_refusal(const HVDMeal* meal, std::string& title, std::string& text) const;

    HVVezaz* m_vezaz;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVTreeWidgetQt* mealList;
    HVButtonBoxQt* buttonBox;
};

#endif
