#ifndef HVDBMANAGERQT_H
#define HVDBMANAGERQT_H

#include "LibDatabase/db/hvdbmanager.h"
#include "LibGui/qt/hvmainwindowqt.h"
#include "LibGui/qt/hvmetatypesqt.h"

#include <string>

class HVDatabase;
class HVTagValue;

// The main window that owns an open database: it registers with the
// application object while it lives, acts on the program's URL commands once
// its database has loaded, and refreshes when the database has changed.
class HVDBManagerQt : public HVMainWindowQt, public HVDBManager {
    Q_OBJECT

public:
    HVDBManagerQt(HVDatabase* database, QWidget* parent = nullptr);
    ~HVDBManagerQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    bool needs_update() override;
    virtual int handle_url(const std::string& command, const std::string& rest, const HVTagValue& query);
    // What a window calls after it committed a change.
    virtual int update_after_edit();

    HVDBManagerQt(const HVDBManagerQt&) = delete;
    HVDBManagerQt& operator=(const HVDBManagerQt&) = delete;

public slots:
    void db_loaded(string fileName);

private:
    int m_id;
    int m_viewCount;
};

#endif
