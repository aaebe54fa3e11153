#ifndef HVDSERVESIZEQT_H
#define HVDSERVESIZEQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVGuideFormQt;
class HVLineEditQt;
class HVTreeWidgetQt;
class QFrame;
class QGridLayout;
class QLabel;
class QTreeWidgetItem;
class QVBoxLayout;

// The "Serving Size" dialog: one serve of a food as a name, a size and its
// unit, typed or taken from a table of common serves. Ok works out the serve's
// weight in grams (through the food's specific gravity for a volume) and leaves
// the results in static members, read by the opener once the dialog has
// closed with ok. One serving size dialog is open at a time.
class HVDServeSizeQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVDServeSizeQt(QWidget* parent);
    ~HVDServeSizeQt() override;

    // Runs the dialog; its finished_closing(int) goes to receiver's slot
    // ("1name( int )") when both are given. An empty name shows "Serve".
    static int open(double serving, const std::string& servingName, int units, double specificGravity,
                    QObject* receiver, const std::string& slot, QWidget* parent);

    static double weight() { return m_weight; }
    static double serving() { return m_serving; }
    static const std::string& serving_name() { return m_servingName; }
    static int units() { return m_units; }

    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;
    int update_display() override;

    HVDServeSizeQt(const HVDServeSizeQt&) = delete;
    HVDServeSizeQt& operator=(const HVDServeSizeQt&) = delete;

public slots:
    void on_serveList_itemClicked(QTreeWidgetItem* item, int column);
    void ok_pressed();
    void cancel_pressed();

private:
    void setupUi(QDialog* dialog);
    int set_up(bool again);
    void fill_serve_list();

    // Weight of one serve in grams.
    static double m_weight;
    // Size of one serve in m_units.
    static double m_serving;
    static std::string m_servingName;
    static int m_units;
    // Grams per millilitre; volume units are offered only above 0.
    double m_specificGravity;
    // The fields are filled once: a redraw keeps what the user typed or chose.
    bool m_shown;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVGuideFormQt* guideForm;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    HVTreeWidgetQt* serveList;
    HVLineEditQt* serveNameField;
    QLabel* serveNameLabel;
    HVLineEditQt* sizeField;
    HVComboBoxQt* unitsCombo;
    HVButtonBoxQt* buttonBox;
};

#endif
