// The check of every record that the first pass after a load leaves until the
// window has painted: it runs in slices, the window handling what is queued
// between them, and lists what a check in one piece finds.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dbwintest::TestDBWindow;

const int kRecords = 2500;
// Far enough apart to fall in different slices.
const int kExtraAt[] = {10, 1500, 2400};
const size_t kFindings = 3;

// The first full update files many records, a few with a variable their spec
// lacks, so that the check after the paint has findings spread over it.
class ManyRecordsFirstPass : public dbwintest::TestDatabase {
public:
    int update(int kind) override {
        if (kind == 2 && kinds.empty()) add_records();
        return TestDatabase::update(kind);
    }

private:
    void add_records() {
        define_spec_text("Plain", "# nothing of its own\n", false);
        for (int i = 0; i < kRecords; ++i) {
            auto* node = new hvtest::TestNode();
            add_object(node, nullptr, std::string(), std::string(), specs()->spec_id_by_name("Plain"), std::string(), -1);
            if (std::find(std::begin(kExtraAt), std::end(kExtraAt), i) != std::end(kExtraAt))
                node->add_variable(new HVVariable("extra", "1", true));
        }
    }
};

// Handles an event posted to it: what the window listed and the checker had
// found by then.
class Receiver : public QObject {
public:
    explicit Receiver(TestDBWindow& window) : m_window(window) {}
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        handled = true;
        findingsThen = m_window.db()->checker().size();
        notesThen = dbwintest::NotifyPeek::items(*m_window.notify_list());
        return true;
    }
    bool handled = false;
    int findingsThen = -1;
    std::vector<std::string> notesThen;

private:
    TestDBWindow& m_window;
};

class SlicedCheckTest : public dbwintest::DBWindowTest {
protected:
    SlicedCheckTest() : DBWindowTest("dbwincheck") {}
    void SetUp() override {
        const std::string path = dbwintest::make_database_file(m_folder, "sliced.hvprayer", 2);
        HVApplication::instance()->add_recent_file(path, 0);
        m_database = new ManyRecordsFirstPass();
        m_window.reset(new TestDBWindow(std::unique_ptr<dbwintest::TestDatabase>(m_database)));
        ASSERT_EQ(m_window->start(path, false, 60000, 300000, 15000, "Prayer", 0), HVErrC_ok);
        m_receiver.reset(new Receiver(*m_window));
    }
    // Events handled one round at a time until the condition holds; false
    // if it never does.
    bool handle_until(const std::function<bool()>& condition) {
        for (int round = 0; round < 100000; ++round) {
            if (condition()) return true;
            QCoreApplication::processEvents();
        }
        return condition();
    }
    // Some findings in, not all: the check is under way.
    bool checking() const {
        const int found = m_database->checker().size();
        return found > 0 && found < static_cast<int>(kFindings);
    }
    std::vector<std::string> notes() const { return dbwintest::NotifyPeek::items(*m_window->notify_list()); }
    // The notes of the checker's findings, as a pass lists them.
    std::vector<std::string> finding_notes() const {
        std::vector<std::string> out;
        for (int i = 0; i < m_database->checker().size(); ++i) {
            const HVDBCheckItem* finding = m_database->checker().get_item(i);
            out.push_back(finding->message() + "|" + std::to_string(finding->object_id()) + "|1000|300|end");
        }
        return out;
    }

    hvguitest::RecordedDialogs m_dialogs;
    ManyRecordsFirstPass* m_database = nullptr;
    std::unique_ptr<TestDBWindow> m_window;
    std::unique_ptr<Receiver> m_receiver;
};

TEST_F(SlicedCheckTest, AnEventPostedDuringTheCheckIsHandledBeforeItEnds) {
    ASSERT_TRUE(handle_until([&] { return checking(); }));
    QCoreApplication::postEvent(m_receiver.get(), new QEvent(QEvent::User));
    ASSERT_TRUE(handle_until([&] { return notes().size() == kFindings; }));
    EXPECT_TRUE(m_receiver->handled);
    EXPECT_LT(m_receiver->findingsThen, static_cast<int>(kFindings));
    EXPECT_TRUE(m_receiver->notesThen.empty());
    EXPECT_TRUE(m_dialogs.shown().empty());
}

TEST_F(SlicedCheckTest, TheSlicesListWhatACheckInOnePieceFinds) {
    ASSERT_TRUE(handle_until([&] { return notes().size() == kFindings; }));
    const std::vector<std::string> sliced = notes();
    m_database->checker().reset();
    ASSERT_EQ(m_database->checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(sliced, finding_notes());
    ASSERT_EQ(sliced.size(), kFindings);
    EXPECT_EQ(sliced.front().substr(0, sliced.front().find('|')),
              "This entry has the following additional variables: extra.   You will need to edit the object and "
              "remove them.");
}

// A pass that comes while the slices run checks in one piece, as every pass
// does, and lists its findings; no slice runs after it.
TEST_F(SlicedCheckTest, APassDuringTheSlicesChecksInOnePieceAndEndsThem) {
    ASSERT_TRUE(handle_until([&] { return checking(); }));
    m_window->note_interaction();
    ASSERT_EQ(m_window->recalculate(), HVErrC_ok);
    EXPECT_EQ(m_database->checker().size(), static_cast<int>(kFindings));
    const std::vector<std::string> listed = notes();
    EXPECT_EQ(listed, finding_notes());
    ASSERT_EQ(listed.size(), kFindings);
    for (int round = 0; round < 100; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(notes(), listed);
    EXPECT_FALSE(m_database->checker().pass_open());
}

}  // namespace
