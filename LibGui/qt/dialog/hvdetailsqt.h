#ifndef HVDETAILSQT_H
#define HVDETAILSQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTextBrowserQt;

// A long text shown read-only, with Ok and Cancel or a single Close button;
// Ok may leave the whole text on the clipboard.
class HVDetailsQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDetailsQt(const std::string& title, const std::string& text, bool okCancel, bool copyOnOk, QWidget* parent);
    ~HVDetailsQt() override;

    // The callback gets the result through finished_closing(int).
    static int open(const std::string& title, const std::string& text, bool okCancel, bool copyOnOk,
                    HVSlotQt callback, bool embed, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;

    HVTextBrowserQt* text_field() const { return m_textField; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void build_widgets();

    bool m_copyOnOk;
    HVButtonBoxQt* m_mButtonBox;
    HVTextBrowserQt* m_textField;
    HVButtonBoxQt* m_buttonBox;
};

#endif
