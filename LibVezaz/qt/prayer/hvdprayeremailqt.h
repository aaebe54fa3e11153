#ifndef HVDPRAYEREMAILQT_H
#define HVDPRAYEREMAILQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDatabase;
class HVSelectListQt;
class QLabel;
class QVBoxLayout;

// Lets the user pick, from the people who have an e-mail address, who gets a
// prepared e-mail, and hands it to the desktop's mail handler. The caller
// composes subject and body; its list of person ids is pre-selected and, on
// Ok, replaced by the people chosen.
class HVDPrayerEmailQt : public HVDialogQt {
    Q_OBJECT

public:
    // Opens the dialog embedded in the parent's window and returns at once; the
    // callback hears HVErrC_ok after Ok and HVErrC_okCancel after Cancel. The
    // caller keeps personIds alive until the dialog has closed.
    static int open(HVDatabase* database, const std::string& subject, const std::string& body,
                    std::vector<int>* personIds, HVSlotQt callback, QWidget* parent);

    ~HVDPrayerEmailQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The addresses of the people, in that order, joined with ", "; people
    // missing or without an address are left out, and so are addresses a
    // mail link cannot carry (named in refused when given).
    static std::string recipients(HVDatabase* database, const std::vector<int>& personIds,
                                  std::vector<std::string>* refused = nullptr);

    HVSelectListQt* email_list() const { return emailList; }
    HVButtonBoxQt* button_box() const { return buttonBox; }

    HVDPrayerEmailQt(const HVDPrayerEmailQt&) = delete;
    HVDPrayerEmailQt& operator=(const HVDPrayerEmailQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    HVDPrayerEmailQt(HVDatabase* database, const std::string& subject, const std::string& body,
                     std::vector<int>* personIds, QWidget* parent);

    void setup_ui();
    void setup_buttons();
    int do_ok();

    HVDatabase* m_database;
    std::string m_subject;
    std::string m_body;
    std::vector<int>* m_personIds;
    // The ticks start as the caller's list; a redraw keeps the user's.
    bool m_shown;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVSelectListQt* emailList;
    QLabel* introLabel;
    QLabel* hintLabel;
    HVButtonBoxQt* buttonBox;
};

#endif
