#ifndef HVCALMAINQTIMPL_H
#define HVCALMAINQTIMPL_H

#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/base/data/hvtable.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/cal/hvdrecordmgr.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarycache.h"

#include <QTimer>

#include <string>
#include <vector>

class HVGraphQt;
class HVLineEditQt;
class QAction;
class QLineEdit;
class QWidget;

// How long quit and a waiting food-table load wait between two looks at the loader.
const int kLoaderPollMs = 1000;
// How long after a tab change the window redraws.
const int kTabRedrawMs = 100;

// The private record of the calorie main window: the state its slots share.
class HVCalMainQtImpl {
public:
    explicit HVCalMainQtImpl(HVVezaz* vezaz) : m_recordMgr(vezaz) {
        m_loaderPoll.setInterval(kLoaderPollMs);
        m_displayTimer.setSingleShot(true);
        m_displayTimer.setInterval(kTabRedrawMs);
    }

    // The list whose selection the record commands act on.
    QWidget* m_currentList = nullptr;
    HVDRecordMgr m_recordMgr;
    HVIdList m_selectedMeasurements;
    HVIdList m_selectedFoods;
    HVIdList m_selectedFoodDB;
    HVIdList m_selectedExercises;
    // Shows the current day; visible on the home and day tabs only.
    QLineEdit* m_dayField = nullptr;
    HVLineEditQt* m_filterField = nullptr;
    HVGraphQt* m_summaryGraph = nullptr;
    HVIdList m_summaryRows;
    HVTable m_summaryModel;
    // m_summaryModel's build, kept while the data it was built from is unchanged.
    HVCalSummaryCache m_summaryCache;
    // What the day table was last filled with (day_table_content).
    std::vector<std::string> m_dayTableContent;
    // The rows and cells that fill made, as day_table_shape gives them.
    std::vector<int> m_dayTableShape;
    std::vector<QAction*> m_measureActions;
    int m_changeMarker = -1;
    HVDate m_changeTime;

    // Quit waits on this timer while the food-table loader runs, and a food
    // file chosen in the settings while a load ran waits on it too.
    QTimer m_loaderPoll;
    bool m_quitWaiting = false;
    bool m_loadPending = false;
    std::string m_pendingFile;
    QTimer m_displayTimer;
};

#endif
