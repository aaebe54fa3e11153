// The records of linked copies: their fields, text form, merge records,
// the questions the database asks them and the texts they show.
#include "LibDatabase/tests/linkedtestsupport.h"

#include "LibDate/date/hvduration.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace linkedtest;

class LinkedRecord : public ::testing::Test {
protected:
    void SetUp() override { HVError::instance()->set_stream(nullptr, 5); }
    void TearDown() override { HVError::instance()->clear_details(); }
    HVFixedClock m_clock{HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)};
};

class LinkedRecordOnDrive : public LinkedRecord {
protected:
    TestDriveScope m_drive;
};

TEST_F(LinkedRecordOnDrive, Explore) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.mark_replaced();
    copy.record_merge(HVDate::now() - HVDuration::from_seconds(3600), "beta");
    copy.set_last_push_time(HVDate::now() - HVDuration::from_seconds(86400 * 2));
    std::cout << copy.status_text() << "----\n";
    std::string text;
    copy.write_to_text(text, 0);
    std::cout << text << "----\n";
    copy.dump(std::cout, 0);
    HVCloudPlace::install(nullptr, nullptr);
    HVExternalDB none(kShareFolder, "f");
    none.dump(std::cout, 0);
}

}  // namespace
