#ifndef HVHELPVIEWERQT_H
#define HVHELPVIEWERQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVLineEditQt;
class HVTextBrowserQt;
class QLabel;
class QObject;
class QPushButton;

// The manual viewer: one page of the manual with a title line, history
// buttons, and a search bar that searches the whole manual page by page.
// Every request opens a viewer of its own, shown as a window.
class HVHelpViewerQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVHelpViewerQt(QWidget* parent);
    ~HVHelpViewerQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int show_page(const std::string& pagePath, const std::string& homePath);
    int update_display() override;
    void collect_help_files();

    // The viewer the GUI installs into HVHelp: a new viewer over the parent.
    static int open_viewer(const std::string& pagePath, const std::string& homePath, QObject* parent);

    const std::vector<std::string>& help_files() const { return m_helpFiles; }
    int search_position() const { return m_searchPosition; }
    HVTextBrowserQt* text_browser() const { return m_textBrowser; }

public slots:
    void back_pressed();
    void forward_pressed();
    void home_pressed();
    void close_pressed();
    void search_pressed();
    void next_pressed();
    void search_enter_pressed();
    void search_closed();
    void on_textBrowser_historyChanged();
    void search_focused();

private:
    void setup_ui();
    void retranslate_ui();
    void add_buttons();
    bool find_in_page();
    std::string current_source() const;

    std::string m_url;
    std::string m_home;
    std::string m_homeFile;
    QPushButton* m_forwardButton;
    QPushButton* m_backButton;
    QPushButton* m_homeButton;
    HVLineEditQt* m_searchField;
    QPushButton* m_findNextButton;

    QWidget* m_centralWidget;
    HVButtonBoxQt* m_mButtonBox;
    QLabel* m_titleLabel;
    HVTextBrowserQt* m_textBrowser;
    HVButtonBoxQt* m_searchBox;

    std::vector<std::string> m_helpFiles;
    int m_searchPosition;
};

#endif
