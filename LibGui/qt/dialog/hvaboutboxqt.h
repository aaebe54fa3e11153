/*
 * Declares a Qt dialog whose constructor creates the widgets and then connects them, with
 * update_display filling in the texts afterwards. Callers enter through the static open, which
 * creates one box and runs it. From then on the slots react to the user: email and web each have a
 * button slot and a link slot with the same effect, and the Qt link leads to aboutQt_pressed. The
 * widget pointers are the state these methods share.
 */
#ifndef HVABOUTBOXQT_H
#define HVABOUTBOXQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class HVButtonBoxQt;
class HVLabelQt;

// Who the program is: everything shown comes from the application's about
// data, read at each display refresh.
class HVAboutBoxQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVAboutBoxQt(QWidget* parent);
    ~HVAboutBoxQt() override;

    static int open(QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVAboutBoxQt(const HVAboutBoxQt&) = delete;
    HVAboutBoxQt& operator=(const HVAboutBoxQt&) = delete;

public slots:
    void aboutQt_pressed();
    void email_pressed();
    void web_pressed();
    void close_pressed();
    void qt_link_pressed(QString link);
    void email_link_pressed(QString link);
    void web_link_pressed(QString link);
    void view_acknowledgements();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_widgets();
    void build_application_frame(QFrame* frame);
    void build_build_frame(QFrame* frame);
    void build_harvolt_frame(QFrame* frame);
    void wire();

    // This box sits above m_mainFrame and m_buttonBox below it; wire links the two.
    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    HVLabelQt* m_applicationLabel;
    HVLabelQt* m_descriptionLabel;
    QLabel* m_appIcon;
    HVLabelQt* m_buildField;
    HVLabelQt* m_dateField;
    QLabel* m_copyrightField;
    QLabel* m_qtLabel;
    QPushButton* m_emailButton;
    QLabel* m_emailLabel;
    QPushButton* m_webButton;
    QLabel* m_webLabel;
    HVButtonBoxQt* m_buttonBox;
};

#endif
