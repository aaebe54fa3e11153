#ifndef HVDATEREPEATQT_H
#define HVDATEREPEATQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <QPointer>

#include <iosfwd>

class HVButtonBoxQt;
class HVDateRepeat;
class HVDateRepeatFormQt;
class HVRepeatConfig;
class QKeyEvent;
class QVBoxLayout;

// The "Repeat Information" dialog: the repeat-rule form between two button
// bars. Only Ok writes the edited rule back into the caller's rule.
class HVDateRepeatQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDateRepeatQt(HVDateRepeat* repeat, HVRepeatConfig* repeatConfig, const HVDate& date, bool showSequence,
                   QWidget* parent);
    ~HVDateRepeatQt() override;

    // Opens the dialog on the caller's rule, which must outlive it.
    static int open(HVDateRepeat* repeat, HVRepeatConfig* repeatConfig, const HVDate& date, bool showSequence,
                    QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVDateRepeatFormQt* form() const { return repeatForm; }

    HVDateRepeatQt(const HVDateRepeatQt&) = delete;
    HVDateRepeatQt& operator=(const HVDateRepeatQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setup_ui(QDialog* dialog);
    void retranslate_ui(QDialog* dialog);

    HVDateRepeat* m_repeat;
    HVRepeatConfig* m_repeatConfig;
    HVDate m_date;
    bool m_showSequence;
    // The caller that the rule belongs to: gone, nothing is written.
    QPointer<QWidget> m_caller;
    bool m_hasCaller;
    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVDateRepeatFormQt* repeatForm;
    HVButtonBoxQt* buttonBox;
};

#endif
