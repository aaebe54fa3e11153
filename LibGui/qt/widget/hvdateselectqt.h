#ifndef HVDATESELECTQT_H
#define HVDATESELECTQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QWidget>

#include <iosfwd>

class HVLineEditQt;
class QLabel;
class QPushButton;

// The compact date entry of edit pages: day, month and year fields in the
// order of the user's date style, and a button that opens the picker dialog.
class HVDateSelectQt : public QWidget {
    Q_OBJECT

public:
    explicit HVDateSelectQt(QWidget* parent);
    ~HVDateSelectQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Refreshes the fields; emits nothing.
    int set_date(const HVDate& date);
    HVDate get_date() const;

    // 0 month/day/year, 1 day/month/year, 2 year/month/day.
    int date_order() const { return m_dateOrder; }

    HVDateSelectQt(const HVDateSelectQt&) = delete;
    HVDateSelectQt& operator=(const HVDateSelectQt&) = delete;

signals:
    void changed();

public slots:
    void on_dayField_textChanged(QString text);
    void on_monthField_textChanged(QString text);
    void on_yearField_textChanged(QString text);
    void on_expandButton_clicked();
    void date_selected(string text);

private:
    void form();
    HVLineEditQt* add_field(const char* name);
    QLabel* add_separator(const char* name);
    void parse_fields();
    void refresh_fields();
    void advance_if(bool advance, HVLineEditQt* next);
    HVLineEditQt* year_field() const;
    HVLineEditQt* month_field() const;
    HVLineEditQt* day_field() const;

    HVLineEditQt* m_dayField;
    QLabel* m_daySep;
    HVLineEditQt* m_monthField;
    QLabel* m_monthSep;
    HVLineEditQt* m_yearField;
    QPushButton* m_expandButton;
    HVDate m_date;
    int m_dateOrder;
};

#endif
