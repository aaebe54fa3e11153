#ifndef HVDBSETTINGSFORMQT_H
#define HVDBSETTINGSFORMQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/form/hvsettingsformqt.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBManagerQt;
class HVLineEditQt;
class HVSettingsQt;
class HVTextBrowserQt;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// The database tab of the settings: where the file is stored, how many
// snapshots to keep, auto-save and the notes address (written when the
// dialog is accepted), and the file actions that act at once: take and
// restore a snapshot, clean the file, show the error log, and which files
// open at start-up.
class HVDBSettingsFormQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    explicit HVDBSettingsFormQt(QWidget* parent);
    ~HVDBSettingsFormQt() override;

    // This page, and the cloud page when asked, as tabs of the dialog.
    static int add_pages(HVSettingsQt* settings, HVDatabase* database, HVDBManagerQt* window, bool withCloud);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    void set_database(HVDatabase* database) { m_database = database; }
    HVDatabase* database() const { return m_database; }

    HVDBSettingsFormQt(const HVDBSettingsFormQt&) = delete;
    HVDBSettingsFormQt& operator=(const HVDBSettingsFormQt&) = delete;

public slots:
    void on_takeSnapshotButton_pressed();
    void on_restoreSnapshotButton_pressed();
    void restore_selected(string file);
    void clean_pressed();
    void confirm_clean(string reply);
    void save_session();
    void show_error_log();

private:
    void build_widgets();
    void build_texts();
    void build_snapshot_buttons(QGridLayout* grid);
    void connect_widgets();
    // The number typed in "Snapshots to Keep"; false when it is not a whole
    // number of 0 or more.
    bool backups_value(int& count) const;
    std::string shown_file_name() const;
    std::string read_error_log() const;

    HVDatabase* m_database;
    QLabel* m_autosaveLabel;
    QCheckBox* m_autosaveCheckbox;
    QLabel* m_backupsLabel;
    HVLineEditQt* m_backupsField;
    QPushButton* m_takeSnapshotButton;
    QPushButton* m_restoreSnapshotButton;
    QPushButton* m_cleanButton;
    QPushButton* m_errorLogButton;
    QLabel* m_filenameLabel;
    HVTextBrowserQt* m_filenameField;
    QLabel* m_noteLabel;
    HVLineEditQt* m_noteField;
    QGroupBox* m_sessionGroup;
    QRadioButton* m_lastFilesRadio;
    QRadioButton* m_sessionRadio;
};

#endif
