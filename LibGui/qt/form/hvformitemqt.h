/*
 * Keeps one form row as plain text settings and turns them into widgets only on request. A
 * constructor or a set_ method fixes the type, label and value; create_editor then makes the
 * fitting widget, and a later call refreshes it from the stored state. What the user does comes
 * back through the slots, which store the new text and then send the signals. For dates, locations
 * and files a button in the line edit opens a dialog whose answer takes the same way back. The
 * state sits in one impl struct that the methods share.
 */
#ifndef HVFORMITEMQT_H
#define HVFORMITEMQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>
#include <QString>

#include <iosfwd>
#include <string>
#include <vector>

class HVDate;
class HVDuration;
class HVGeoPoint;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class HVLineEditQt;
// Only declared here, so users of this header do not depend on the item's members or on the widget
// headers.
struct HVFormItemQtImpl;

// One labelled field of a generated form: the label and the editor that suits
// the data type, the value kept as text in step with what the user types,
// ticks or picks, and every change reported by value_changed and id_changed.
class HVFormItemQt : public QObject {
    Q_OBJECT

public:
    // data_type() hands these out as plain int and dump writes them as numbers, so keep the
    // values. A new type gets a line edit unless editor_kind says otherwise.
    enum DataType {
        TypeReadOnly = 0,
        TypeText = 1,
        TypeCheck = 2,
        TypeInteger = 3,
        TypeReal = 4,
        TypeDate = 5,
        TypeDuration = 6,
        TypeLocation = 7,
        TypeFile = 8,
        TypeChoice = 9
    };

    HVFormItemQt();
    // Type 0 when readOnly is set, else type 1.
    HVFormItemQt(const std::string& label, const std::string& value, bool readOnly);
    // TypeText sets the completion choices, TypeChoice the choices.
    HVFormItemQt(DataType type, const std::string& label, const std::string& value,
                 const std::vector<std::string>& choices);
    HVFormItemQt(const std::string& label, bool checked);
    HVFormItemQt(const std::string& label, int value, const std::string& format);
    // The date's text in the locale's date format.
    HVFormItemQt(const std::string& label, const HVDate& date);
    HVFormItemQt(const std::string& label, const HVDuration& duration);
    HVFormItemQt(const std::string& label, const HVGeoPoint& point);
    HVFormItemQt(const std::string& label, const std::string& value, bool isFile, const std::string& pathFilter,
                 const std::string& startDir);
    ~HVFormItemQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    void set_read_only(const std::string& label, const std::string& value);
    void set_text(const std::string& label, const std::string& value);
    void set_text_with_completions(const std::string& label, const std::string& value,
                                   const std::vector<std::string>& choices);
    void set_check(const std::string& label, bool checked);
    void set_integer(const std::string& label, int value, const std::string& format);
    void set_real(const std::string& label, double value, const std::string& format);
    void set_date(const std::string& label, const std::string& dateText);
    void set_duration(const std::string& label, const HVDuration& duration);
    void set_location(const std::string& label, const HVGeoPoint& point);
    void set_file(const std::string& label, const std::string& value, bool isFile, const std::string& pathFilter,
                  const std::string& startDir);
    void set_choice(const std::string& label, const std::string& value, const std::vector<std::string>& choices);

    void set_value(const std::string& value);
    // The id starts at 0 and travels with id_changed, so one receiver can tell many items apart
    // without comparing labels.
    void set_id(int id);
    int id() const;
    // The text as it was set, underscores included. Like value() and choices(), this is a
    // reference into the item: copy it if it must outlive the item or the next setter.
    const std::string& label() const;
    // The label as the form shows it ("Start Time" for "Start_Time").
    std::string shown_label() const;
    const std::string& value() const;
    int data_type() const;
    const std::vector<std::string>& choices() const;
    void set_field_width(int width);
    void set_signal_final_edit(bool on);
    void set_tooltip(const std::string& text);

    QWidget* editor() const;
    bool take_focus();
    // Makes the widgets on the first call and refreshes them on later ones. Without a grid the
    // caller must place them. The owner is kept for the dialogs opened by the browse button.
    int create_editor(QWidget* parent, QWidget* owner, QGridLayout* grid, int row, int mode);
    int preferred_width() const;
    // Pass 1 for columns when the label stands above its field, as mode 1 of create_editor places
    // it.
    int row_height(int columns, int spacing) const;

    // The widgets made so far (null until made).
    QLabel* label_widget() const;
    HVLineEditQt* line_edit() const;
    QComboBox* combo_box() const;
    QCheckBox* check_box() const;
    QPushButton* browse_button() const;
    QLabel* value_label() const;

    // The item deletes its impl, so a copy sharing the pointer would delete it twice.
    HVFormItemQt(const HVFormItemQt&) = delete;
    HVFormItemQt& operator=(const HVFormItemQt&) = delete;

signals:
    // Carries the label as stored ("Start_Time"), not the shown one; compare it with label().
    void value_changed(QString label, QString value);
    void id_changed(int id, QString value);

public slots:
    void on_field_modified(QString text);
    void on_field_finished();
    void on_combo_modified(int index);
    void on_check_modified(int state);
    void on_browse();
    void browse_finished(string text);
    // The file chooser gets this slot as text, so the name and the bare word string must stay as
    // they are: Qt compares signatures by their spelling, and std::string would not match.
    void confirm_filename(string path);

private slots:
    // The location dialog answers with a QString.
    void location_chosen(QString text);

private:
    void browse_file();
    void browse_date();
    void browse_location();
    void set_kind(int type, const std::string& label, const std::string& value);
    void store_and_emit(const std::string& value);
    void delete_other_editors(int kind);
    int refresh_line_edit(QWidget* parent, QGridLayout* grid, int row, int mode);
    int refresh_combo_box(QWidget* parent, QGridLayout* grid, int row, int mode);
    int refresh_check_box(QWidget* parent, QGridLayout* grid, int row, int mode);
    int refresh_value_label(QWidget* parent, QGridLayout* grid, int row, int mode);
    void refresh_label(QWidget* parent, QGridLayout* grid, int row, int mode);
    void add_browse_button();
    QWidget* field_widget() const;

    // Made in the constructor, deleted in the destructor and never null between them.
    HVFormItemQtImpl* impl;
};

#endif
