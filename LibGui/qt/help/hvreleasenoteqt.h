#ifndef HVRELEASENOTEQT_H
#define HVRELEASENOTEQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class QFrame;
class QLabel;
class QTextBrowser;
class HVButtonBoxQt;
class HVMarkupPage;

// "New Features": the help folder's notes file, read at each redraw, one
// paragraph per line.
class HVReleaseNoteQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVReleaseNoteQt(QWidget* parent);
    ~HVReleaseNoteQt() override;

    static int open(QWidget* parent);
    // The notes file of the running program.
    static std::string notes_path();
    // A dash line stays plain, every other line becomes bold; a missing file
    // adds nothing.
    static void read_notes(const std::string& path, HVMarkupPage& page);

    // Linked box and Close button; again on an existing dialog with initialise.
    void set_up(bool initialise);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVReleaseNoteQt(const HVReleaseNoteQt&) = delete;
    HVReleaseNoteQt& operator=(const HVReleaseNoteQt&) = delete;

public slots:
    void close_pressed();

private:
    void build_widgets();

    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QLabel* m_releaseLabel;
    QTextBrowser* m_textBrowser;
    HVButtonBoxQt* m_buttonBox;
};

#endif
