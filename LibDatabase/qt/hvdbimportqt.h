#ifndef HVDBIMPORTQT_H
#define HVDBIMPORTQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBManagerQt;
class HVSlotQt;

// The page laid over a database window that brings a database file from
// elsewhere into the program: it opens a copy of it, replaces the open data
// with it or merges it in, and ends with exactly one of its three signals.
class HVDBImportQt : public HVWidgetQt {
    Q_OBJECT

public:
    HVDBImportQt(HVDatabase* database, HVDBManagerQt* window);
    ~HVDBImportQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // An empty target copies an opened import into the application data
    // folder under the chosen file's own name.
    static int start(HVDatabase* database, const std::string& title, const std::string& filter,
                     const std::string& targetFile, bool askType, bool autoType, HVDBManagerQt* window,
                     const HVSlotQt& completeTarget, const HVSlotQt& failedTarget, const HVSlotQt& cancelledTarget);

    // The kind that ended the wizard ("Open", "Replace" or "Merge"); empty before.
    const std::string& kind() const { return m_kind; }
    const std::string& target_file() const { return m_targetFile; }
    const std::string& import_file() const { return m_importFile; }

    HVDBImportQt(const HVDBImportQt&) = delete;
    HVDBImportQt& operator=(const HVDBImportQt&) = delete;

signals:
    void load_complete(string fileName);
    void load_failed();
    void load_cancelled();

public slots:
    void db_import1();
    void db_import2(string fileName);
    void db_import3(string kind);

private:
    void set_up_page();
    void open_chooser();
    int merge();
    int replace();
    int open_copy();
    // Emits the terminal signal chosen by emitter, then closes the page.
    void finish(void (HVDBImportQt::*emitter)());

    HVDatabase* m_database;
    HVDBManagerQt* m_window;
    std::string m_targetFile;
    std::string m_title;
    std::string m_filter;
    std::string m_importFile;
    bool m_askType;
    bool m_autoType;
    std::string m_kind;
    bool m_chosen;
};

#endif
