/*
 * Asks the user for one number and hands the answer to a slot instead of returning it. ask_number
 * creates the dialog, connects number_signal to the receiver and only then runs it, so that no
 * answer can go out before the receiver listens. The slots for Ok and Cancel emit the signal first
 * and close the dialog afterwards.
 */
#ifndef HVNUMBEREDITQT_H
#define HVNUMBEREDITQT_H

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVLineEditQt;
class QLabel;

// Asks for one number under a prompt; Ok reports (number, true), Cancel (0, false).
class HVNumberEditQt : public HVDialogQt {
    Q_OBJECT

public:
    // The largest double as value leaves the field empty.
    HVNumberEditQt(const std::string& title, const std::string& prompt, double value, QWidget* parent);
    ~HVNumberEditQt() override;

    // The receiver's slot takes (double, bool).
    template <class Receiver, class Slot>
    static int ask_number(Receiver* receiver, Slot slot, const std::string& title, const std::string& prompt,
                          double value, QWidget* parent) {
        try {
            auto* dialog = new HVNumberEditQt(title, prompt, value, parent);
            QObject::connect(dialog, &HVNumberEditQt::number_signal, receiver, slot);
            if (is_error(run_dialog(dialog))) return trace_error(HV_LOCATION);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
        // Tells only that the dialog ran without an error. Whether a number was given is known
        // from the signal's bool alone.
        return HVErrC_ok;
    }

    std::ostream& dump(std::ostream& out, int indent) const override;
    int apply(bool ok) override;

    HVLineEditQt* number_field() const { return m_numberField; }

    HVNumberEditQt(const HVNumberEditQt&) = delete;
    HVNumberEditQt& operator=(const HVNumberEditQt&) = delete;

signals:
    void number_signal(double value, bool ok);

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void form();

    // The four widgets are set by form() and belong to Qt's tree of parents and children, so the
    // destructor has nothing to delete.
    HVButtonBoxQt* m_mButtonBox;
    QLabel* m_numberLabel;
    HVLineEditQt* m_numberField;
    HVButtonBoxQt* m_buttonBox;
};

#endif
