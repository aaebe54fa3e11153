/*
 * Holds a table of editors so that one parameterized test body can run against each kind. A test
 * calls a row's open with a database and a prayer type id and gets back the editor's int result.
 * case_name labels each run with the row's name.
 */
#ifndef EDITORCASESTESTSUPPORT_H
#define EDITORCASESTESTSUPPORT_H

#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace editorcases {

// One editor of the entry kinds, opened on its own (not embedded) as a new
// record; typeId is a prayer type of the database.
struct EditorCase {
    // Ends up in the gtest name, so it must be unique and free of spaces and punctuation.
    const char* name;
    // One signature serves all rows; Event, Person and Group ignore the type id.
    std::function<int(vzqt::VezazDB&, int typeId)> open;
};

inline const EditorCase kEditors[] = {
    {"Prayer",
     [](vzqt::VezazDB& data, int typeId) {
         return HVDEntryEditQt::edit_prayer(data.db(), -1, typeId, -1, false, HVSlotQt(), nullptr);
     }},
    {"Event", [](vzqt::VezazDB& data, int) { return HVDEntryEditQt::edit_event(data.db(), -1, -1, false, HVSlotQt(), nullptr); }},
    {"Person",
     [](vzqt::VezazDB& data, int) {
         return HVDEntryEditQt::edit_person(data.db(), -1, "Anna Smith", "", false, HVSlotQt(), nullptr);
     }},
    {"Group",
     [](vzqt::VezazDB& data, int) {
         int id = -1;
         return HVDEntryEditQt::edit_group(data.db(), id, false, HVSlotQt(), nullptr);
     }},
    {"PrayerType",
     [](vzqt::VezazDB& data, int typeId) {
         QWidget caller;
         return HVDPrayerTypeEditQt::open(data.db(), typeId, true, &caller);
     }},
};

inline std::string case_name(const ::testing::TestParamInfo<EditorCase>& info) { return info.param.name; }

}  // namespace editorcases

#endif
