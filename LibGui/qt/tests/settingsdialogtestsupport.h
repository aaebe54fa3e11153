#ifndef SETTINGSDIALOGTESTSUPPORT_H
#define SETTINGSDIALOGTESTSUPPORT_H

#include "LibCore/param/hvparam.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/form/hvsettingsformqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <QPushButton>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hvguitest {

// A settings page that records its applies into a shared log and answers
// with the status the test sets.
class RecordingPage : public HVSettingsFormQt {
public:
    RecordingPage(const std::string& name, std::vector<std::string>* log, QWidget* parent)
        : HVSettingsFormQt(parent), m_name(name), m_log(log) {}
    int apply_settings() override {
        m_log->push_back(m_name + " apply");
        return applyStatus ? applyStatus() : HVErrC_ok;
    }
    int update_display() override {
        ++displays;
        return displayStatus;
    }
    std::function<int()> applyStatus;
    int displayStatus = HVErrC_ok;
    int displays = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// The application object, a screen, and the user settings in a file of the
// test's own, whose lines the test reads back.
class SettingsDialogTest : public DialogAppTest {
protected:
    SettingsDialogTest() : m_path(hvtest::fresh_dir("settings") + "/user.cfg") {
        std::string error;
        EXPECT_TRUE(m_settings.install(m_path, error)) << error;
    }
    ~SettingsDialogTest() override { HVParam::release_instance(); }

    void store(const std::string& key, const std::string& value) {
        ASSERT_EQ(HVParam::instance()->set_system_value(key, value), HVErrC_ok);
    }
    std::string value(const std::string& key) const { return HVParam::instance()->system_value(key, "<absent>"); }
    // The configuration file's lines.
    std::vector<std::string> file_lines() const {
        std::ifstream in(m_path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The store keeps each setting as the line "System=" + key + "=" + value.
    bool has_line(const std::string& setting) const {
        for (const std::string& l : file_lines())
            if (l == "System=" + setting) return true;
        return false;
    }
    // Runs the dialog with the answers; its result.
    int run(HVSettingsQt* dialog, std::vector<ModalAnswerer::Answer> answers) {
        ModalAnswerer answerer;
        for (auto& answer : answers) answerer.then(answer);
        int result = -1;
        EXPECT_EQ(answerer.run([&] { result = dialog->show_settings(1); }), static_cast<int>(answers.size()));
        return result;
    }
    static QPushButton* button(HVSettingsQt* dialog, const QString& text) {
        for (QPushButton* b : dialog->button_box()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    static ModalAnswerer::Answer press(const char* text) {
        return [text](QWidget* modal) {
            auto* dialog = qobject_cast<HVSettingsQt*>(modal);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(button(dialog, text), nullptr) << text;
            button(dialog, text)->click();
        };
    }

    std::string m_path;
    FixedScreen m_screen;
    hvtest::OwnSettings m_settings;
};

}  // namespace hvguitest

#endif
