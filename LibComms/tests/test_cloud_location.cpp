// Cloud locations: the type letter, the cloud file of that kind, and the
// services installed as the engine's shared places.
#include "LibComms/cloud/hvcloudfile.h"
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/error/hverrdetails.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using cloudtest::ShareFolderTest;

// These are the answers of a location with no cloud file behind it. State 1 goes with
// is_available() being false, and a push still reports success, so HVErrC_ok from push() does not
// prove that a copy was written.
void expect_none_answers(HVCloudInstance& place) {
    EXPECT_EQ(nullptr, place.cloud_file());
    EXPECT_EQ("???", place.status_text());
    EXPECT_EQ("???", place.location_text());
    EXPECT_EQ(1, place.cloud_state());
    EXPECT_FALSE(place.changed_elsewhere());
    EXPECT_FALSE(place.is_available());
    EXPECT_FALSE(place.is_receiving());
    EXPECT_FALSE(place.is_sending());
    EXPECT_FALSE(place.needs_sign_in());
    EXPECT_EQ("", place.take_remote_text());
    EXPECT_EQ(HVErrC_ok, place.push("text\n"));
}

TEST(CloudLocation, NewLocationHasNoPlace) {
    HVCloudInstance place;
    EXPECT_EQ('n', place.file_type());
    EXPECT_EQ("", place.file_name());
    expect_none_answers(place);
}

TEST(CloudLocation, LettersWithoutACloudFileHereGiveTheNoneAnswers) {
    for (char type : {'x', 'i', 'n'}) {
        HVCloudInstance place;
        // set_file() succeeds for these letters too and keeps both letter and name, so a caller
        // must look at cloud_file() to learn whether a place exists.
        ASSERT_EQ(HVErrC_ok, place.set_file(type, "data.vez"));
        EXPECT_EQ(type, place.file_type());
        EXPECT_EQ("data.vez", place.file_name());
        expect_none_answers(place);
    }
}

TEST(CloudLocation, PlaceOfNoKindIsIdleAndTakesNothing) {
    HVCloudFile file;
    // The name is cut at the last backslash as well, so a Windows path gives "data.vez" here.
    file.set_name("C:\\data\\data.vez");
    EXPECT_EQ("data.vez", file.file_name());
    // A bare cloud file answers 4, the state left when no condition holds, while a location
    // without a cloud file answers 1.
    EXPECT_EQ(4, file.cloud_state());
    EXPECT_EQ("???", file.location_text());
    EXPECT_EQ("???", file.status_text());
    EXPECT_EQ("", file.take_remote_text());
    EXPECT_EQ(HVErrC_ok, file.push("text\n"));
}

// The states in the order they are tested: the first that holds decides.
class StatedFile : public HVCloudFile {
public:
    // The four answers are fixed at construction and cloud_state() is not overridden, so the order
    // under test is the base class's own.
    StatedFile(bool available, bool signIn, bool receiving, bool sending)
        : m_available(available), m_signIn(signIn), m_receiving(receiving), m_sending(sending) {}
    bool is_available() const override { return m_available; }
    bool needs_sign_in() const override { return m_signIn; }
    bool is_receiving() const override { return m_receiving; }
    bool is_sending() const override { return m_sending; }

private:
    bool m_available, m_signIn, m_receiving, m_sending;
};

TEST(CloudLocation, StateIsTheFirstConditionThatHolds) {
    struct Case {
        bool available, signIn, receiving, sending;
        int state;
    };
    // Each row leaves later conditions true to show which one wins. With all four true the sign-in
    // decides and gives 0; with only availability taken away the answer is 1, although the other
    // three still hold. The numbers therefore do not follow the order of testing, which runs 1, 0,
    // 2, 3, 4.
    const Case cases[] = {
        {false, true, true, true, 1}, {true, true, true, true, 0}, {true, false, true, true, 2},
        {true, false, false, true, 3}, {true, false, false, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.state, StatedFile(c.available, c.signIn, c.receiving, c.sending).cloud_state()) << c.state;
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the tests that need the share
// folder have a suite of their own.
class CloudLocationShared : public ShareFolderTest {};

TEST_F(CloudLocationShared, ShareFolderLocationIsIdleAndNamedByItsFile) {
    HVCloudInstance place;
    ASSERT_EQ(HVErrC_ok, place.set_file('l', "/home/me/data.vez"));
    // The letter 'l' does give a cloud file. The check has to stop the test, since the next line
    // goes through the pointer.
    ASSERT_NE(nullptr, place.cloud_file());
    EXPECT_EQ("data.vez", place.cloud_file()->file_name());
    EXPECT_EQ("File: data.vez", place.location_text());
    EXPECT_EQ(4, place.cloud_state());
    EXPECT_TRUE(place.is_available());
    EXPECT_FALSE(place.needs_sign_in());
}

TEST_F(CloudLocationShared, RenamingKeepsTheLocationsNameAndTheSameLetterKeepsTheFile) {
    HVCloudInstance place;
    ASSERT_EQ(HVErrC_ok, place.set_file('l', "first.vez"));
    // Kept only to compare addresses later; it must not be used once the letter changes, because
    // the location then gives up this file.
    const HVCloudFile* file = place.cloud_file();
    place.set_name("/elsewhere/second.vez");
    EXPECT_EQ("second.vez", place.cloud_file()->file_name());
    // set_name() reaches the cloud file alone: that one is now "second.vez" while the location
    // still answers "first.vez".
    EXPECT_EQ("first.vez", place.file_name());
    ASSERT_EQ(HVErrC_ok, place.set_file('l', "third.vez"));
    EXPECT_EQ(file, place.cloud_file());
    EXPECT_EQ("third.vez", place.cloud_file()->file_name());
    ASSERT_EQ(HVErrC_ok, place.set_file('x', "third.vez"));
    expect_none_answers(place);
}

TEST_F(CloudLocationShared, PushWritesTheCopyAndAnotherComputersCopyComesBack) {
    // The location works through this shared service, so its host name is the prefix of the copy
    // that push() leaves in the share.
    HVLocalService* service = HVLocalService::instance();
    HVCloudInstance place;
    ASSERT_EQ(HVErrC_ok, place.set_file('l', "loc.vez"));
    ASSERT_EQ(HVErrC_ok, place.push("ours\n"));
    EXPECT_EQ("ours\n", hvtest::read_file(in_share(service->host_name() + "@loc.vez")));
    std::unique_ptr<HVLocalService> other = host("HostOther");
    ASSERT_EQ(HVErrC_ok, other->write_file("loc.vez", "theirs\n"));
    // The first check only marks HostOther's record active. Its copy is read at the next refresh,
    // which is why the same question is answered with true the second time.
    EXPECT_FALSE(place.changed_elsewhere());
    EXPECT_TRUE(place.changed_elsewhere());
    EXPECT_EQ("theirs\n", place.take_remote_text());
    EXPECT_EQ("", place.take_remote_text());
    EXPECT_NE(std::string::npos, place.status_text().find("from HostOther"));
}

TEST_F(CloudLocationShared, FailedPushIsReported) {
    HVLocalService::set_share_folder("");
    HVCloudInstance place;
    // Choosing the location succeeds without a share folder; the lack of one shows only when
    // something is pushed.
    ASSERT_EQ(HVErrC_ok, place.set_file('l', "loc.vez"));
    EXPECT_TRUE(is_error(place.push("ours\n")));
    EXPECT_EQ(HVErrC_FileWrite, HVError::instance()->current_code());
    ASSERT_NE(nullptr, HVError::instance()->current_detail());
    // The first 25 characters are the fixed part of the message, its trailing space included.
    EXPECT_EQ("Could not write the file ", HVError::instance()->current_detail()->message(0).substr(0, 25));
    // The error object is shared by the whole process, so details left here would be seen by later
    // tests.
    HVError::instance()->clear_details();
}

TEST_F(CloudLocationShared, ServicesAreInstalledAsTheSharedPlaces) {
    ASSERT_EQ(HVErrC_ok, HVCloudService::init_services("client", "secret"));
    std::unique_ptr<HVCloudPlace> made = HVCloudPlace::make();
    ASSERT_NE(nullptr, dynamic_cast<HVCloudInstance*>(made.get()));
    ASSERT_EQ(HVErrC_ok, made->set_file('l', "reset.vez"));
    ASSERT_EQ(HVErrC_ok, made->push("ours\n"));
    // A computer's own copy is normally not handed back to it, so the text returned after the
    // reset can only come from the reset.
    EXPECT_EQ("", made->take_remote_text());
    // Every copy read again, this computer's own too.
    HVCloudPlace::reset_read_state_all();
    EXPECT_EQ("ours\n", made->take_remote_text());
    // The installed places are shared by the whole process; nulls are put in so that later tests
    // do not meet these services.
    HVCloudPlace::install(nullptr, nullptr);
}

}  // namespace
