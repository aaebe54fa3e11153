// Which scripts run: trusted texts only; held scripts never reach a native.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/scripttestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sys/stat.h>

#include <memory>
#include <string>

namespace {

// Every native a held script would reach if it ran: the action manager, the
// prompts and the link opener.
const char kBusyScript[] =
    "HVGuiCall('a'); HVPromptText('b'); HVPromptChoice('c', 'x,y'); HVOpenUrl('https://example.org');";

// Adds to the base fixture a way to file a script whose text nobody has approved, and one count
// over the calls that the action and hook recorders took.
class ScriptsTrust : public scripttest::DatabaseScriptTest {
protected:
    // A script as a file from elsewhere brings it: its text trusted nowhere.
    HVDBScript* arrived(const std::string& name, const std::string& text) {
        // The record is given the new script; the tests use the returned pointer only to look at
        // it or change it, and do not delete it.
        auto* script = new HVDBScript(name, text, "");
        m_record->add_script(script);
        return script;
    }
    // The hooks also record the question about held scripts, as "held 2" below, so a count of zero
    // means that nobody was asked either.
    int natives_reached() const { return static_cast<int>(m_actions.m_calls.size() + m_hooks.m_calls.size()); }
};

TEST_F(ScriptsTrust, AHeldScriptNeverRuns) {
    HVDBScript* script = arrived("on_edit", kBusyScript);
    // A held script answers okFailed whether it is run directly or through its event.
    EXPECT_EQ(script->run(m_record, false), HVErrC_okFailed);
    EXPECT_EQ(m_record->run_script_event("edit"), HVErrC_okFailed);
    // Called from a trusted script, it is held all the same.
    std::unique_ptr<HVDBScript> caller(trusted("on_call", "HVCallSelf('on_edit');"));
    // The call of a held script does not throw in the caller, which ends with ok; only the count
    // below shows that nothing ran.
    EXPECT_EQ(caller->run(m_record, false), HVErrC_ok);
    EXPECT_EQ(natives_reached(), 0);
    // Being held is not recorded as an error of the script, so its line stays -1.
    EXPECT_EQ(script->error_line(), -1);
}

TEST_F(ScriptsTrust, AtStartupHeldScriptsAreOfferedOnce) {
    arrived("on_startup", kBusyScript);
    arrived("on_other", "HVGuiCall('z');");
    m_hooks.m_allow = false;
    EXPECT_FALSE(is_error(m_database->scripts()->run_script_event_all("startup")));
    // One question covers both scripts: on_other counts among the two although its event is not
    // the one being run.
    EXPECT_EQ(m_hooks.m_calls, std::vector<std::string>{"held 2"});
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 0);
    // A refusal is not asked again in this run.
    m_hooks.m_calls.clear();
    EXPECT_FALSE(is_error(m_database->scripts()->run_script_event_all("startup")));
    EXPECT_TRUE(m_hooks.m_calls.empty());
    // The refusal only stops the asking. Both scripts are still listed as held, and the second
    // start-up did not run them.
    EXPECT_EQ(HVScriptTrust::instance().held_scripts(*m_database).size(), 2u);
}

TEST_F(ScriptsTrust, AllowedAtStartupTheyRunAndStayTrusted) {
    arrived("on_startup", "HVGuiCall('a');");
    m_hooks.m_allow = true;
    EXPECT_FALSE(is_error(m_database->scripts()->run_script_event_all("startup")));
    // The hook is asked first, and its consent lets the script run within the same start-up, which
    // gives the one action call below.
    EXPECT_EQ(m_hooks.m_calls, std::vector<std::string>{"held 1"});
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 1);
    // Dropping what is held in memory makes the next answer come from the trust file, which shows
    // that the consent was written there.
    HVScriptTrust::instance().forget();
    EXPECT_TRUE(HVScriptTrust::instance().is_trusted("HVGuiCall('a');"));
}

TEST_F(ScriptsTrust, WithoutHooksHeldScriptsStayHeld) {
    // With no hooks there is nobody to ask: the start-up still ends without an error, but the
    // script is passed over and stays held.
    set_script_hooks(nullptr);
    arrived("on_startup", "HVGuiCall('a');");
    EXPECT_FALSE(is_error(m_database->scripts()->run_script_event_all("startup")));
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 0);
    EXPECT_EQ(HVScriptTrust::instance().held_scripts(*m_database).size(), 1u);
}

TEST_F(ScriptsTrust, TheTrustFileIsPrivateAndAChangedScriptIsHeldAgain) {
    HVDBScript* script = arrived("on_edit", "HVGuiCall('a');");
    ASSERT_EQ(HVScriptTrust::instance().trust_scripts_of(*m_record), HVErrC_ok);
    struct stat status {};
    ASSERT_EQ(stat(HVScriptTrust::file_path().c_str(), &status), 0);
    // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // The file holds one digest and a newline, not the text of the script.
    EXPECT_EQ(hvtest::read_file(HVScriptTrust::file_path()),
              HVScriptTrust::digest("HVGuiCall('a');") + "\n");
    EXPECT_EQ(script->run(m_record, false), HVErrC_ok);
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 1);

    // Trust goes by the digest of the text and not by the script object, so one added call makes
    // the script held again and the action count stays at 1.
    script->set_script("HVGuiCall('a'); HVGuiCall('b');");
    EXPECT_EQ(script->run(m_record, false), HVErrC_okFailed);
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 1);
}

TEST_F(ScriptsTrust, TheFileIsReadAgainAndForeignLinesAreIgnored) {
    const std::string kept = HVScriptTrust::digest("var kept;");
    // The digest ends in a carriage return here and must still be recognised. The last line has
    // the length of a digest, 64 characters, but G is no hex digit.
    ASSERT_TRUE(hvtest::write_file(HVScriptTrust::file_path(),
                                   "not a digest\r\n" + kept + "\r\n" + std::string(64, 'G') + "\n"));
    HVScriptTrust::instance().forget();
    EXPECT_TRUE(HVScriptTrust::instance().is_trusted("var kept;"));
    EXPECT_FALSE(HVScriptTrust::instance().is_trusted("var other;"));
    // Trusting another text writes the file anew from the digests that were recognised: kept now
    // ends in a bare newline, and the foreign line is gone.
    ASSERT_EQ(HVScriptTrust::instance().trust("var other;"), HVErrC_ok);
    const std::string text = hvtest::read_file(HVScriptTrust::file_path());
    EXPECT_NE(text.find(kept + "\n"), std::string::npos);
    EXPECT_NE(text.find(HVScriptTrust::digest("var other;") + "\n"), std::string::npos);
    EXPECT_EQ(text.find("not a digest"), std::string::npos);
}

TEST_F(ScriptsTrust, BuiltInTextsRunAndAreNeverStored) {
    HVScriptTrust::instance().add_builtin("HVGuiCall('built in');");
    HVDBScript* script = arrived("on_edit", "HVGuiCall('built in');");
    EXPECT_EQ(script->run(m_record, false), HVErrC_ok);
    EXPECT_EQ(static_cast<int>(m_actions.m_calls.size()), 1);
    // A built-in text runs without leaving a digest in the file, so its standing rests on
    // add_builtin alone.
    EXPECT_EQ(hvtest::read_file(HVScriptTrust::file_path()), "");
}

TEST(ScriptsTrustDigest, IsTheSha256OfTheText) {
    // Known SHA-256 results fix the algorithm and the lowercase hex form; with another algorithm,
    // digests already stored in a trust file would no longer match their scripts.
    EXPECT_EQ(HVScriptTrust::digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HVScriptTrust::digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
