#ifndef HVFILESELECTQT_H
#define HVFILESELECTQT_H

#include "LibCore/fileutils/hvdirectory.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>

class QFrame;
class HVButtonBoxQt;
class HVLabelQt;
class HVLineEditQt;
class HVTreeWidgetQt;

// Every request for a file or folder goes through the two entry points: the
// platform's dialog, or this program's own chooser of one folder's entries.
// Either way the path reaches the callback through file_selected(string),
// before the entry point returns; a cancel calls nothing.
class HVFileSelectQt : public HVDialogQt {
    Q_OBJECT

public:
    HVFileSelectQt(bool save, const std::string& title, const std::string& directory, const std::string& fileName,
                   const std::string& filter, bool isDir, QWidget* parent);
    ~HVFileSelectQt() override;

    static int select_file_to_open(const std::string& title, const std::string& startPath, const std::string& filter,
                                   bool folder, bool ownDialog, HVSlotQt callback, QWidget* parent);
    static int select_file_to_save(const std::string& title, const std::string& startPath, const std::string& filter,
                                   bool ownDialog, HVSlotQt callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    const std::string& selected_path() const { return m_selectedPath; }
    HVTreeWidgetQt* file_list() const { return m_fileList; }
    HVLineEditQt* name_field() const { return m_nameField; }
    HVLabelQt* file_label() const { return m_fileLabel; }

signals:
    void file_selected(string path);

public slots:
    void ok_pressed();
    void cancel_pressed();
    void list_selected();

private:
    // The folder to list and the name to start with, from a start path.
    static void split_start_path(const std::string& startPath, std::string& folder, std::string& fileName);
    static int run_own_dialog(bool save, const std::string& title, const std::string& startPath,
                              const std::string& filter, bool isDir, const HVSlotQt& callback, QWidget* parent);
    static int deliver(const std::string& answer, const std::string& title, const std::string& startPath,
                       const std::string& filter, bool isDir, const HVSlotQt& callback, QWidget* parent);
    void build_widgets();

    bool m_save;
    std::string m_directory;
    HVDirectory m_listing;
    std::string m_filter;
    bool m_isDir;
    std::string m_selectedPath;
    QFrame* m_mainFrame;
    HVLabelQt* m_fileLabel;
    HVLineEditQt* m_nameField;
    HVTreeWidgetQt* m_fileList;
    HVButtonBoxQt* m_mButtonBox;
    HVButtonBoxQt* m_buttonBox;
};

#endif
