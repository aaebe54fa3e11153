#ifndef HVSETTINGSQT_H
#define HVSETTINGSQT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/form/hvsettingsentry.h"

#include <QString>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVFormQt;
class HVNotifyList;
class HVSettingsFormQt;
class QTabWidget;
class QWidget;

// The "Preferences" dialog: a tab of its own for plain settings of the
// parameter store, then the settings pages, all stored when Ok is pressed.
class HVSettingsQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVSettingsQt(QWidget* parent);
    ~HVSettingsQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // iconOrTitle is a resource icon when it starts with ':' and holds ".png".
    int add_form(HVSettingsFormQt* page, const std::string& iconOrTitle);
    int add_notify_settings(HVNotifyList* list);
    void add_setting(const std::string& key, const std::string& label, int type);
    int set_help_page(const std::string& page);
    int show_settings(int mode);

    int entry_count() const { return m_entry.size(); }
    HVSettingsEntry* entry(int index) const { return m_entry.at(index); }
    int page_count() const { return m_form.size(); }
    HVSettingsFormQt* page(int index) const { return m_form.at(index); }
    const std::string& help_page() const { return m_helpPage; }
    HVFormQt* form() const { return m_settingsForm; }
    QTabWidget* tab_widget() const { return m_tabWidget; }
    QWidget* settings_tab() const { return m_settingsTab; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }

    HVSettingsQt(const HVSettingsQt&) = delete;
    HVSettingsQt& operator=(const HVSettingsQt&) = delete;

public slots:
    void form_modified(QString label, QString value);
    void ok_pressed();
    void cancel_pressed();
    void help_pressed();

private:
    void build_layout();
    int item_count() const;
    void fill_form();
    void close_fixed(int result);

    HVPtrArray<HVSettingsEntry> m_entry;
    HVPtrArray<HVSettingsFormQt> m_form;
    // The pages drawn so far: each fills from the records once, so a redraw keeps
    // what the user changed on it until Ok stores it.
    int m_drawnPages;
    std::string m_helpPage;
    HVButtonBoxQt* m_mButtonBox;
    QTabWidget* m_tabWidget;
    QWidget* m_settingsTab;
    HVFormQt* m_settingsForm;
    HVButtonBoxQt* m_buttonBox;
};

#endif
