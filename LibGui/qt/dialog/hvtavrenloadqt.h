#ifndef HVTAVRENLOADQT_H
#define HVTAVRENLOADQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QStackedWidget;
class HVCloudService;
class HVDBManagerQt;
class HVLabelQt;
class HVTreeWidgetQt;

// The "Database Load" dialog of a first start on a machine: create a new
// database, or take over the one another device shares through the shared
// folder or the cloud drive. Waiting is done by one-second single-shot polls
// that die with the dialog, never by blocking. The result reaches the caller
// through finished_closing(int): HVErrC_okCreate, HVErrC_ok (the shared file
// was installed at installed_path()) or HVErrC_okCancel.
class HVTavrenLoadQt : public HVDialogQt {
    Q_OBJECT

public:
    // The shared places as the wizard reaches them: the cloud-drive client
    // and the two services. Tests install their own.
    struct Places {
        std::function<bool()> has_access_token;
        std::function<int(bool)> sign_in;
        std::function<int()> start;
        std::function<HVCloudService*()> drive_service;
        std::function<HVCloudService*()> share_service;
    };

    HVTavrenLoadQt(HVDBManagerQt* manager, const std::string& name, int mode, QWidget* parent);
    ~HVTavrenLoadQt() override;

    // Whether the wizard is needed at all, and if so runs it.
    static int open(HVDBManagerQt* manager, const std::string& name, int mode, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    void connect_signals(bool again);
    void scale_app_icon();

    // The path of the file installed for the caller; empty until then.
    const std::string& installed_path() const { return m_installedPath; }
    const std::string& file_name() const { return m_fileName; }
    QStackedWidget* stacked_widget() const { return m_stackedWidget; }

    // A shared file's name may come from another host: only a bare name of
    // the application's data files is taken.
    static bool acceptable_file_name(const std::string& name, const std::string& extension);

    // The pause between two polls.
    static int poll_interval_ms();
    static void set_poll_interval_ms(int milliseconds);
    // An empty set restores the program's own places.
    static void set_places(const Places& places);

    HVTavrenLoadQt(const HVTavrenLoadQt&) = delete;
    HVTavrenLoadQt& operator=(const HVTavrenLoadQt&) = delete;

public slots:
    void dialog_started();
    void new_pressed();
    void go_initial();
    void go_cloud1();
    void go_cloud2();
    void cloud_share();
    void complete_cloud_setup();
    void confirm_transfer_file(string path);
    void google_drive();
    void go_waitlist();
    void file_selected();
    void refresh_wait();
    void wait_back();
    void cancelled();

private slots:
    void poll_due();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setup_ui();
    void retranslate_ui();
    QWidget* build_intro_page();
    QWidget* build_cloud_page1();
    QWidget* build_cloud_page2();
    QWidget* build_file_list_page();
    QWidget* build_cloud_page3();
    QWidget* build_wait_list_page();
    void show_page(QWidget* page);
    // A wait that starts acts on this choice, not on an earlier Back.
    void begin_wait();
    // The name waited for, when it may be taken; otherwise refused with a message.
    bool take_file_name(const std::string& name);
    // One more progress dot, back to the base text past 40 characters.
    static void add_dot(QLabel* label, const QString& base);
    void schedule(void (HVTavrenLoadQt::*step)());
    void finish(int result);
    // The received contents installed as the local database file.
    int install_received(const std::string& data);
    static Places& places();

    HVDBManagerQt* m_manager;
    int m_mode;
    std::string m_filter;
    std::string m_fileName;
    std::string m_name;
    HVCloudService* m_service;
    bool m_stopWait;
    std::string m_installedPath;
    // One pending poll at a time: a new wait replaces the earlier one's.
    QTimer m_pollTimer;
    void (HVTavrenLoadQt::*m_pollStep)();

    QStackedWidget* m_stackedWidget;
    QWidget* m_introPage;
    QFrame* m_introFrame;
    QLabel* m_appIcon;
    HVLabelQt* m_welcomeLabel;
    QLabel* m_label;
    QPushButton* m_initNewButton;
    QPushButton* m_initCloudButton;
    QWidget* m_cloudPage1;
    QLabel* m_cloudLabel1;
    QPushButton* m_cloudBackButton1;
    QPushButton* m_cloudNextButton1;
    QWidget* m_cloudPage2;
    QLabel* m_cloudLabel2;
    QPushButton* m_googleButton;
    QPushButton* m_cloudShareButton;
    QPushButton* m_cloudBackButton2;
    QWidget* m_fileListPage;
    HVTreeWidgetQt* m_fileList;
    QPushButton* m_fileListBack;
    QWidget* m_cloudPage3;
    QLabel* m_cloudWaitLabel;
    QPushButton* m_cloudBackButton3;
    QWidget* m_waitListPage;
    QLabel* m_cloudWaitLabel4;
    QPushButton* m_cloudBackButton4;
};

#endif
