#ifndef HVERRORQT_H
#define HVERRORQT_H

#include "LibCore/error/hverrdetails.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVLabelQt;
class HVTextBrowserQt;
class HVTextEditQt;
class QLabel;
class QPushButton;
class QStackedWidget;

// The error dialog where every failure of a user action ends: the user text
// under a title by severity, the technical details on request, and a report
// page that composes an e-mail to the support address. When the error is
// severe enough, Ok and Send also end the program.
class HVErrorQt : public HVDialogQt {
    Q_OBJECT

public:
    HVErrorQt(const HVErrDetails& details, int quitSeverity, QWidget* parent);
    ~HVErrorQt() override;

    // Shows the detail modally; returns once the dialog has closed.
    static int show_error(const HVErrDetails& details, int quitSeverity, QWidget* parent);
    // The error presenter the GUI installs: the dialog without a parent.
    static void present_error(const HVErrDetails& details, int quitSeverity);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    void connect_buttons(bool initialise);

    // The parts of the report e-mail.
    std::string report_subject() const;
    std::string report_body() const;
    const HVErrDetails& details() const { return m_details; }
    int quit_severity() const { return m_quitSeverity; }

    // "Linux:" and the processor architecture.
    static std::string platform_description();

    HVErrorQt(const HVErrorQt&) = delete;
    HVErrorQt& operator=(const HVErrorQt&) = delete;

public slots:
    void ok_pressed();
    void details_pressed();
    void report_pressed();
    void send_pressed();
    void cancel_pressed();

private:
    void setup_form();
    QWidget* setup_main_page();
    QWidget* setup_report_page();
    bool quits() const;

    HVErrDetails m_details;
    int m_quitSeverity;
    QLabel* m_appIcon;
    QLabel* m_appLabel;
    QStackedWidget* m_stack;
    QWidget* m_mainPage;
    QWidget* m_reportPage;
    QLabel* m_iconLabel;
    HVLabelQt* m_errorField;
    HVTextBrowserQt* m_detailsField;
    QPushButton* m_reportButton;
    QPushButton* m_detailsButton;
    QPushButton* m_okButton;
    QLabel* m_reportLabel;
    HVTextEditQt* m_reportField;
    QPushButton* m_sendButton;
    QPushButton* m_reportCancelButton;
};

#endif
