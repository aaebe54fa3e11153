#ifndef HVDINPUTEDITQT_H
#define HVDINPUTEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDInput;
class HVGuideFormQt;
class HVLineEditQt;
class HVSlotQt;
class HVTableWidgetQt;
class HVTextEditQt;
class HVVezaz;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidgetItem;
class QVBoxLayout;

// The dialog in which one food or exercise is created or kept right: its form
// fields, and a values table of one row per applicable target with a column per
// ingredient and a Total. Every typed change goes straight into the input, under
// the database edit that open() begins (Ok commits it as "Edit Input", Cancel
// restores the input, or deletes one made for the editor). A record's one-off
// copy is edited through the constructor, without any database edit.
class HVDInputEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDInputEditQt(HVVezaz* db, HVDInput* input, bool food, bool isNew, bool oneOff, bool showWeb,
                   bool focusValues, QWidget* parent);
    ~HVDInputEditQt() override;

    // A negative inputId makes a new food or exercise. Runs the dialog; its
    // finished_closing(int) goes to receiver's slot ("1name( int )") when given.
    static int open(HVVezaz* db, int inputId, bool isNew, bool food, bool oneOff, bool showWeb, bool focusValues,
                    QObject* receiver, const std::string& slot, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    HVDInput* input() const { return m_input; }

    HVDInputEditQt(const HVDInputEditQt&) = delete;
    HVDInputEditQt& operator=(const HVDInputEditQt&) = delete;

public slots:
    void on_nameField_textChanged(QString text);
    void on_categoryField_textChanged(QString text);
    void set_units(QString text);
    void change_size();
    void confirm_update(string option);
    void change_size_all(double value, bool ok);
    void change_size_portion(double value, bool ok);
    void change_units();
    void change_units_confirm(string units);
    void confirm_unit_value(double value, bool ok);
    void on_table_itemChanged(QTableWidgetItem* item);
    void enter_pressed(int row, int column);
    void text_changed(int row, int column, int id, string text);
    void ok_pressed();
    void cancel_pressed();
    void delete_recipe();
    void add_recipe();
    void recipe_added(int inputId);
    void update_fooddb();
    void input_updated(int inputId);
    void refresh_pressed();
    void reread();
    void focus_targets();
    void merge_pressed();
    void merge_selected(int inputId);
    void merge_complete(string option, HVId id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A unit change waiting for Ok to re-express the recipes that use the input.
    struct UnitChange {
        std::string units;
        double oldSize;
        double newSize;
    };
    // The table cell being typed in (row -1 for none) and its cursor.
    struct TypedCell {
        int row;
        int column;
        int cursor;
    };

    void setupUi(QDialog* dialog);
    void build_fields(QWidget* parent);
    void retranslate_ui();
    void set_tab_order();
    int set_up(bool again);
    void hide_one_off_fields();
    int fill_values_table();
    int fill_recipe_table();
    void fill_ingredient_column(int column, int index);
    void fill_total_column(int column);
    void add_size_cells();
    void add_units_cell();
    // The name tells a screen reader what the picture-only button does, and to what.
    QPushButton* add_cell_button(int row, int column, const char* icon, const std::string& tip, const QString& name);
    int read_table();
    int update_mets_fields();
    void update_guide();
    void rewrite_target_cells();
    void take_first_focus();
    TypedCell typed_cell() const;
    void type_on_in(const TypedCell& cell);
    // The applicable targets' ids in table order.
    const std::vector<int>& row_targets() const { return m_rowTargets; }
    bool open_chooser(HVDInput* input, const char* slot);
    void apply_unit_changes();
    int input_result() const;
    // A food or exercise of this vezaz, null for another id.
    HVDInput* find_input(int id) const;
    bool contains_input(const HVDInput* recipe, int id, int depth) const;
    void redraw();

    HVVezaz* m_database;
    HVDInput* m_input;
    bool m_food;
    bool m_isNew;
    bool m_oneOff;
    bool m_showWeb;
    bool m_focusValues;
    bool m_choosingIngredient;
    // The choices read only on Ok are filled once: a redraw keeps what the user set.
    bool m_shown;
    // The input as it was opened: Ok marks it modified when it differs.
    std::unique_ptr<HVDInput> m_opened;
    std::vector<UnitChange> m_unitChanges;
    std::vector<int> m_rowTargets;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVGuideFormQt* guideForm;
    QGridLayout* gridLayout;
    QLabel* nameLabel;
    QHBoxLayout* nameLayout;
    HVLineEditQt* nameField;
    QPushButton* favouriteButton;
    QLabel* categoryLabel;
    HVLineEditQt* categoryField;
    QLabel* servingNameLabel;
    HVLineEditQt* servingNameField;
    QHBoxLayout* tableLayout;
    HVTableWidgetQt* table;
    HVTextEditQt* webTextField;
    QLabel* editLabel;
    HVComboBoxQt* editCombo;
    QLabel* metsLabel;
    HVLineEditQt* metsField;
    QCheckBox* bmrCheckbox;
    HVButtonBoxQt* buttonBox;
};

#endif
