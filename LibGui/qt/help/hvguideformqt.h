#ifndef HVGUIDEFORMQT_H
#define HVGUIDEFORMQT_H

#include <QWidget>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVTextBrowserQt;

// A page of the manual shown inside a window, with a bar of buttons below it.
// A closable guide can be dismissed for good ("Ok, Got It") and retires
// itself after five showings; the count lives in the user settings.
class HVGuideFormQt : public QWidget {
    Q_OBJECT

public:
    explicit HVGuideFormQt(QWidget* parent);
    ~HVGuideFormQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    int set_page(const std::string& page, bool closable);
    bool is_closed(const std::string& page);
    // A button that runs the receiver's slot (when given) and dismisses the page.
    void add_button(const std::string& label, const std::string& slot, QObject* receiver);

    const std::string& page() const { return m_page; }
    const std::string& url() const { return m_url; }
    HVTextBrowserQt* guide_text() const { return m_guideText; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }

signals:
    void guide_closed();

public slots:
    void do_close();

private:
    void setup_ui();
    void retranslate_ui();
    void count_showing();

    std::string m_page;
    std::string m_url;
    int m_closed;
    // The page whose showing this panel has counted.
    std::string m_countedPage;

    HVTextBrowserQt* m_guideText;
    HVButtonBoxQt* m_buttonBox;
};

// The settings key that holds a page's guide state.
std::string guide_key(const std::string& page);

#endif
