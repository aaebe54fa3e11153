#ifndef SCRIPTTESTSUPPORT_H
#define SCRIPTTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/textstr/hvid.h"
#include "LibDatabase/db/script/hvdbactionmgr.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/script/hvscripthooks.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"
#include "LibDatabase/db/hvvariable.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "LibDatabase/tests/databasetestsupport.h"

namespace scripttest {

// The windows' side of the scripts, recorded: every prompt with its items
// and start, every link, every question about held scripts.
class RecordingHooks : public HVScriptHooks {
public:
    std::string prompt_text(const std::string& title, const std::string& label,
                            const std::string& text) override {
        m_calls.push_back("text " + title + "|" + label + "|" + text);
        return m_answer;
    }
    std::string prompt_choice(const std::string& title, const std::string& label,
                              const std::vector<std::string>& items, int current, bool editable) override {
        std::string call = "choice " + title + "|" + label + "|";
        for (const std::string& item : items) call += "[" + item + "]";
        call += "|" + std::to_string(current) + (editable ? "|editable" : "|fixed");
        m_calls.push_back(call);
        return m_answer;
    }
    void open_url(const std::string& url) override { m_calls.push_back("url " + url); }
    bool allow_held_scripts(int count) override {
        m_calls.push_back("held " + std::to_string(count));
        return m_allow;
    }

    std::vector<std::string> m_calls;
    std::string m_answer = "answer";
    bool m_allow = false;
};

// Every test starts with no trusted script (an empty trust file) and the
// recording hooks installed.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(QString::fromStdString(HVScriptTrust::file_path()));
        HVScriptTrust::instance().forget();
        m_previous = set_script_hooks(&m_hooks);
    }
    void TearDown() override {
        set_script_hooks(m_previous);
        HVScriptWatchdog::set_time_limit_ms(-1);
        HVScriptTrust::instance().forget();
    }

    // A script whose text is trusted here, as one stored through the program.
    static HVDBScript* trusted(const std::string& name, const std::string& text) {
        EXPECT_EQ(HVScriptTrust::instance().trust(text), 0);
        return new HVDBScript(name, text, "");
    }

    static void add_variable(HVDBObject& record, const std::string& tag, const std::string& value) {
        record.add_variable(new HVVariable(tag, value, true));
    }

    RecordingHooks m_hooks;
    HVScriptHooks* m_previous = nullptr;
};

// Every call the scripts make through HVGuiCall, as one text each.
class RecordingActions : public HVDBActionMgr {
public:
    int gui_call(const std::string& scriptName, const HVId& id, const std::string& command,
                 const std::string& arg1, const std::string& arg2, const std::string& arg3,
                 const std::string& arg4) override {
        m_calls.push_back(scriptName + "|" + std::to_string(id.m_id) + std::to_string(id.m_seq) +
                          std::to_string(id.m_group) + "|" + command + "|" + arg1 + "|" + arg2 + "|" + arg3 +
                          "|" + arg4);
        return 0;
    }
    std::vector<std::string> m_calls;
};

// A loaded database with the recording action manager and one top-level
// record, m_record.
class DatabaseScriptTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        m_database = hvtest::loaded_database();
        if (!m_database) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
        m_record = m_database->find_object(hvtest::add_node(*m_database, nullptr));
        ASSERT_NE(m_record, nullptr);
        m_database->scripts()->set_action_manager(&m_actions);
    }
    void TearDown() override {
        if (m_database) m_database->scripts()->set_action_manager(nullptr);
        ScriptTest::TearDown();
    }

    std::unique_ptr<HVDatabase> m_database;
    HVDBObject* m_record = nullptr;
    RecordingActions m_actions;
};

// While it lives, what the user is shown is recorded instead: the text the
// user reads of a warning, which the log's text must be as well.
class ShownWarnings {
public:
    ShownWarnings() : m_previous(set_error_presenter(&record)) { texts().clear(); }
    ~ShownWarnings() { set_error_presenter(m_previous); }
    ShownWarnings(const ShownWarnings&) = delete;
    ShownWarnings& operator=(const ShownWarnings&) = delete;

    static std::vector<std::string>& texts() {
        static std::vector<std::string> shown;
        return shown;
    }

private:
    static void record(const HVErrDetails& detail, int) {
        texts().push_back(detail.message(1));
        EXPECT_EQ(detail.message(0), detail.message(1));
        EXPECT_EQ(detail.severity(), 2);
    }

    HVErrorPresenter m_previous;
};

}  // namespace scripttest

#endif
