// The record and measurement pages as a screen reader meets them: every
// control, the picture-only buttons inside the fields too, has a name of its
// own.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <string>
#include <vector>

using namespace calrecord;

namespace {

class RecordNames : public RecordTest {
protected:
    // The faults of the editor the opener shows, then Cancel.
    std::vector<std::string> faults_of(const std::function<int(const HVSlotQt&)>& open) {
        std::vector<std::string> faults{"not walked"};
        EXPECT_EQ(run(open,
                      {[&faults](QWidget* modal) {
                          faults = hvguitest::control_faults(modal);
                          press(modal, "Cancel");
                      }}),
                  HVErrC_ok);
        return faults;
    }
};

TEST_F(RecordNames, EveryControlOfTheRecordPageHasAName) {
    const int id = add_record(at(2, 15, 12, 30), meal(1), "Banana", 2)->id();
    EXPECT_EQ(faults_of([&](const HVSlotQt& callback) {
                  return HVDEntryEditQt::edit_record(&world.vezaz(), id, false, callback, &caller);
              }),
              std::vector<std::string>{});
}

TEST_F(RecordNames, EveryControlOfTheMeasurementPageHasAName) {
    const int weight = target(calworld::CalWorld::kWeight);
    EXPECT_EQ(faults_of([&](const HVSlotQt& callback) {
                  return HVDEntryEditQt::edit_measurement(&world.vezaz(), -1, weight, false, callback, &caller);
              }),
              std::vector<std::string>{});
}

}  // namespace
