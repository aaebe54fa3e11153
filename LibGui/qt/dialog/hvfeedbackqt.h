#ifndef HVFEEDBACKQT_H
#define HVFEEDBACKQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class HVButtonBoxQt;

// Invites the user to write to support and to review the program; also the
// periodic prompt that opens it now and then.
class HVFeedbackQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVFeedbackQt(QWidget* parent);
    ~HVFeedbackQt() override;

    // The periodic prompt, scheduled through the "FeedbackDate" setting.
    static int check_feedback(QWidget* parent, bool skipCheck);
    static int open(QWidget* parent);

    // Logo, linked box, Close button and wiring; again on an existing dialog
    // with initialise.
    void set_up(bool initialise);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVFeedbackQt(const HVFeedbackQt&) = delete;
    HVFeedbackQt& operator=(const HVFeedbackQt&) = delete;

public slots:
    void email_pressed();
    void app_store_pressed();
    void close_pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_widgets();
    QFrame* build_offer_frame(const char* frameName, const char* layoutName, const char* labelName,
                              const char* text, const char* buttonLayoutName, const char* buttonName,
                              const char* buttonText, QPushButton*& button);
    // The stored date moved to the date the expression gives.
    static void schedule(const char* expression);

    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QLabel* m_appIcon;
    QLabel* m_feedbackLabel;
    QFrame* m_emailFrame;
    QPushButton* m_emailButton;
    QFrame* m_appStoreFrame;
    QPushButton* m_appStoreButton;
    HVButtonBoxQt* m_buttonBox;
};

#endif
