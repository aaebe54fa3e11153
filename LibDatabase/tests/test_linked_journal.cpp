// A merge from a linked copy folds the session into the main file: the main
// file is saved whole first, and only then does the journal go. A save that
// fails keeps the journal, so no committed edit depends on memory alone.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/linkedtestsupport.h"
#include "LibDatabase/tests/prayerreleasetestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace linkedjournal {

using namespace linkedtest;

class LinkedJournal : public TwoHosts {
protected:
    // Beta's file as its next start opens it: the main file and its session.
    std::vector<std::string> reopened_beta() {
        as(kBeta);
        HVDatabase reopened("HarvoltTest");
        EXPECT_FALSE(is_error(reopened.open(path(kBeta), false, std::string(), true, true, false))) << message();
        std::vector<std::string> out;
        for (int i = 0; i < reopened.object_slot_count(); ++i) {
            const HVVariable* variable = reopened.object_at(i)->find_variable("t", false);
            if (reopened.object_at(i)->state() != 'D' && variable != nullptr) out.push_back(variable->value());
        }
        std::sort(out.begin(), out.end());
        reopened.unload();
        return out;
    }
};

TEST_F(LinkedJournal, AMergeWhoseSaveFailsKeepsTheSession) {
    diverge();
    const std::string session = db(kBeta).session()->session_file_path(std::string());
    as(kBeta);
    tick();
    {
        HVTestIosSeam seam;
        seam.fail_kind_from(HVIosSeam::Write, ENOSPC, 1);
        db(kBeta).linked()->pull_all(true);
        HVError::instance()->clear_details();
    }
    EXPECT_TRUE(file_exists(session));
    EXPECT_EQ(reopened_beta(), (std::vector<std::string>{"base", "beta only"}));
}

TEST_F(LinkedJournal, AMergeThatSavesRetiresTheSession) {
    diverge();
    const std::string session = db(kBeta).session()->session_file_path(std::string());
    ASSERT_TRUE(file_exists(session));
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_FALSE(file_exists(session));
    EXPECT_EQ(reopened_beta(), (std::vector<std::string>{"base edited", "beta only"}));
}

}  // namespace linkedjournal
