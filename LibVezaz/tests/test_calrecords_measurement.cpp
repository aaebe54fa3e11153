// Measurements: fields, setters, ordering, copies and their stored forms.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace {

using caltest::is_marked;
using caltest::utc;

HVDMeasurement weight_at(const HVDate& time) {
    HVDMeasurement measurement;
    measurement.set_target_id(14);
    measurement.set_value(72.5);
    measurement.set_time(HVDateSlot::from_date(time));
    return measurement;
}

TEST(CalMeasurement, DefaultsAndKind) {
    const HVDMeasurement measurement;
    EXPECT_EQ(measurement.target_id(), -1);
    EXPECT_EQ(measurement.value(), 0.0);
    EXPECT_EQ(measurement.kind(), 'M');
    EXPECT_FALSE(measurement.uses_specs());
}

TEST(CalMeasurement, TheValueMarksOnlyAChangeTheTargetAlways) {
    HVDMeasurement measurement;
    measurement.set_value(72.5);
    EXPECT_TRUE(is_marked(measurement));
    measurement.modify_location().clear();
    measurement.set_value(72.5);
    EXPECT_FALSE(is_marked(measurement));
    // NaN is unequal even to itself, so the setter's comparison sees a change on each call,
    // including the repeat below.
    measurement.set_value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(is_marked(measurement));
    measurement.modify_location().clear();
    measurement.set_value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(is_marked(measurement)) << "a NaN is always a change";
    measurement.set_target_id(3);
    measurement.modify_location().clear();
    // The target setter does not compare: storing 3 over 3 marks the measurement again, unlike an
    // equal value.
    measurement.set_target_id(3);
    EXPECT_TRUE(is_marked(measurement));
}

TEST(CalMeasurement, ReplacingAnIdRewritesTheTarget) {
    HVDMeasurement measured;
    measured.set_target_id(7);
    EXPECT_EQ(measured.replace_id(7, 9), 0);
    EXPECT_EQ(measured.target_id(), 9);
    HVDMeasurement other;
    other.set_target_id(8);
    // An id that does not match is left alone, and the call still returns 0.
    EXPECT_EQ(other.replace_id(7, 9), 0);
    EXPECT_EQ(other.target_id(), 8);
}

TEST(CalMeasurement, TimeAfterOrdersByStartThenEnd) {
    HVDMeasurement early;
    early.set_time(HVDateSlot::from_range(utc(2026, 12, 13, 8), utc(2026, 12, 13, 9), true));
    HVDMeasurement late;
    // Both slots start at 08:00, so the end decides: 10:00 comes after 09:00. If only starts were
    // compared, the two would tie.
    late.set_time(HVDateSlot::from_range(utc(2026, 12, 13, 8), utc(2026, 12, 13, 10), true));
    EXPECT_EQ(HVDMeasurement::time_after(&late, &early), 1);
    EXPECT_EQ(HVDMeasurement::time_after(&early, &late), 0);
    HVDMeasurement same;
    same.set_time(early.time());
    EXPECT_EQ(HVDMeasurement::time_after(&early, &same), 0);
    EXPECT_EQ(HVDMeasurement::time_after(&same, &early), 0);
}

TEST(CalMeasurementStored, TheCurrentFormIsAnEntry) {
    // The clock's time goes into the !d+MT! line, so without a fixed clock the expected text could
    // not be a constant.
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    const HVDMeasurement measurement = weight_at(utc(2026, 12, 13, 12, 30));
    const std::string text = hvtest::written_text(measurement, 15);
    // Dates are stored from seconds up to year, with day and month counted from 0: 13 December
    // 2026, 12:30:00 becomes 00 30 12 12 11 02026. The stamp follows the same order with the
    // clock's 15 December, 10:00.
    EXPECT_EQ(text, "{HVDMeasurement\n!i!14\n!v!72.5\n!D+T!003012121102026000000&\n!d+MT!000010141102026000000\n}\n");
    const std::unique_ptr<HVObject> read = hvtest::object_from_text(text, 15);
    ASSERT_NE(read, nullptr);
    const HVDMeasurement& typed = dynamic_cast<HVDMeasurement&>(*read);
    EXPECT_EQ(typed.target_id(), 14);
    EXPECT_EQ(typed.time().m_start, utc(2026, 12, 13, 12, 30));
    EXPECT_EQ(hvtest::written_text(typed, 15), text);
}

TEST(CalMeasurementStored, AFormatNineMeasurementBecomesAnEntryInTheMeasurements) {
    const auto measurement = hvtest::record_from_fixture<HVDMeasurement>("cal/measurement_v9.txt", 9);
    ASSERT_NE(measurement, nullptr);
    EXPECT_EQ(measurement->target_id(), 14);
    EXPECT_DOUBLE_EQ(measurement->value(), 72.5);
    EXPECT_EQ(measurement->time().m_start, utc(2026, 12, 13, 12, 30));
    // The single time of format 9 fills both ends of the slot, which makes it zero long.
    EXPECT_EQ(measurement->time().m_end, utc(2026, 12, 13, 12, 30));
    EXPECT_EQ(measurement->container_tag(), "v");
    EXPECT_EQ(measurement->id(), 41);

    HVDMeasurement timed = weight_at(utc(2026, 12, 1, 8));
    // The slot gets a later end first, so that the read visibly changes it: 08:00 to 09:00 becomes
    // 08:00 to 08:00.
    timed.set_time(HVDateSlot::from_range(utc(2026, 12, 1, 8), utc(2026, 12, 1, 9), true));
    ASSERT_EQ(timed.read_from_text("{Measurement\n!v!3\n}\n", 9), 0);
    EXPECT_EQ(timed.time().m_start, utc(2026, 12, 1, 8)) << "without a time the start stays";
    EXPECT_EQ(timed.time().m_end, utc(2026, 12, 1, 8));
    // The target is absent from this text too and keeps its old value, so reading format 9 into a
    // used object does not reset it.
    EXPECT_EQ(timed.target_id(), 14);

    // Format 0 uses long tags and keeps the id under the base object's name. The date again counts
    // from 0, so day 12 of month 11 is 13 December.
    const auto oldest = hvtest::object_from_text(
        "{Measurement\n!targetId!5\n!value!80\n!time!000000121102026000000\n!HVDBObject+I!3\n}\n", 0);
    ASSERT_NE(oldest, nullptr);
    const HVDMeasurement& typed = dynamic_cast<HVDMeasurement&>(*oldest);
    EXPECT_EQ(typed.target_id(), 5);
    EXPECT_DOUBLE_EQ(typed.value(), 80);
    EXPECT_EQ(typed.time().m_start, utc(2026, 12, 13));
    EXPECT_EQ(typed.id(), 3);
}

TEST(CalMeasurementStored, ValuesKeepTheirShortestExactForm) {
    const struct {
        double value;
        // These values catch common number formats: six significant digits would turn 1234567 into
        // 1.23457e+06 and cut 81234.567 to 81234.6, while 17 digits would write 0.1 as
        // 0.10000000000000001.
        const char* text;
    } cases[] = {{72.5, "72.5"}, {1234567, "1234567"}, {0.1, "0.1"}, {81234.567, "81234.567"}};
    for (const auto& c : cases) {
        HVDMeasurement measurement;
        measurement.set_value(c.value);
        const std::string text = hvtest::written_text(measurement, 15);
        EXPECT_NE(text.find(std::string("!v!") + c.text + "\n"), std::string::npos) << text;
        const std::unique_ptr<HVObject> read = hvtest::object_from_text(text, 15);
        ASSERT_NE(read, nullptr);
        // Equality is exact here, not within a tolerance, because the shortest text must still
        // give back the same double.
        EXPECT_EQ(dynamic_cast<HVDMeasurement&>(*read).value(), c.value);
    }
}

TEST(CalMeasurement, CopiesKeepKindTimeAndFields) {
    const HVDMeasurement source = weight_at(utc(2026, 12, 13, 12, 30));
    const HVDMeasurement copy(source);
    EXPECT_EQ(copy.target_id(), 14);
    EXPECT_DOUBLE_EQ(copy.value(), 72.5);
    EXPECT_EQ(copy.time().m_start, utc(2026, 12, 13, 12, 30));
    HVObject* made = nullptr;
    ASSERT_EQ(HVDMeasurement::create(&made, &source), 0);
    std::unique_ptr<HVObject> owned(made);
    // The kind is read through the entry base class, so the copy must carry it there and not only
    // in the measurement's own fields.
    EXPECT_EQ(dynamic_cast<HVDEntry&>(*made).kind(), 'M');
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(source, 15));
    const HVDCalFast other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDMeasurement::create(&refused, &other); }),
              "Dynamic cast to HVDMeasurement failed.");
    std::ostringstream out;
    source.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Measurement");
    EXPECT_NE(out.str().find("targetId:"), std::string::npos);
    EXPECT_NE(out.str().find("time"), std::string::npos);
}

TEST(CalMgrMeasurements, FindMeasurementAnswersOnlyLiveMeasurements) {
    caltest::CalVezaz world;
    HVDMeasurement* measurement = world.add(new HVDMeasurement, "v");
    EXPECT_EQ(world.manager().find_measurement(measurement->id()), measurement);
    // The id belongs to an existing object, but a look-up for targets must not answer with a
    // measurement.
    EXPECT_EQ(world.manager().find_target(measurement->id()), nullptr);
    // State D hides the measurement from look-ups.
    measurement->set_state('D');
    EXPECT_EQ(world.manager().find_measurement(measurement->id()), nullptr);
}

}  // namespace
