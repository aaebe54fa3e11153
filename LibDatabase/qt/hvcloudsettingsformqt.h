#ifndef HVCLOUDSETTINGSFORMQT_H
#define HVCLOUDSETTINGSFORMQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVCloudService;
class HVDatabase;
class HVDBManagerQt;
class HVLineEditQt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The cloud tab of the settings: shares the open database through a shared
// folder or the cloud drive (a linked copy of each kind at most), signs in to
// and out of the drive, sets whether the copies are written automatically,
// shows the last merge information and names this device. Every sharing
// change is applied at once.
class HVCloudSettingsFormQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    // The cloud-drive client and the two places as the page reaches them.
    // Tests install their own.
    struct Client {
        std::function<bool()> has_client_credentials;
        std::function<bool()> has_access_token;
        std::function<int(bool)> sign_in;
        std::function<HVCloudService*()> drive_service;
        std::function<HVCloudService*()> share_service;
    };

    explicit HVCloudSettingsFormQt(QWidget* parent);
    ~HVCloudSettingsFormQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    int set_context(HVDatabase* database, HVDBManagerQt* window);
    HVDatabase* database() const { return m_database; }
    HVDBManagerQt* window() const { return m_window; }

    // An empty client puts the program's own back.
    static void set_client(const Client& client);

    HVCloudSettingsFormQt(const HVCloudSettingsFormQt&) = delete;
    HVCloudSettingsFormQt& operator=(const HVCloudSettingsFormQt&) = delete;

public slots:
    void info_pressed();
    void cloud_share_toggled();
    void icloud_browse();
    void google_init();
    void google_browse();
    void share_browse();
    void do_update_display();
    void device_edited();

private:
    void build_widgets();
    void build_texts();
    void connect_widgets();
    QGroupBox* new_group(const char* name);
    QPushButton* new_group_button(QGroupBox* group, const char* name);
    void update_drive_group(bool& automatic);
    void update_share_group(bool& automatic);
    // Creates or removes the link of one type as its check box says.
    int apply_link(char type, bool wanted, HVCloudService* service, bool automatic);
    int choose_first_sync_mode(HVCloudService* service) const;
    void open_load_wizard(int mode);
    static bool lists_several_files(HVCloudService* service);
    static Client& client();

    HVDatabase* m_database;
    HVDBManagerQt* m_window;
    QGroupBox* m_iCloudGroup;
    QCheckBox* m_icloudCheck;
    QPushButton* m_iCloudBrowse;
    QGroupBox* m_googleGroup;
    QCheckBox* m_googleCheck;
    QPushButton* m_googleInit;
    QPushButton* m_googleBrowse;
    QGroupBox* m_cloudShareGroup;
    QCheckBox* m_shareCheck;
    QPushButton* m_shareBrowse;
    QGroupBox* m_infoGroup;
    QCheckBox* m_cloudAutoCheck;
    QPushButton* m_infoButton;
    QGroupBox* m_hostGroup;
    QLabel* m_deviceLabel;
    HVLineEditQt* m_deviceField;
    QLabel* m_privacyLabel;
};

#endif
