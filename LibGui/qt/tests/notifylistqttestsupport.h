#ifndef NOTIFYLISTQTTESTSUPPORT_H
#define NOTIFYLISTQTTESTSUPPORT_H

#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/hvnotifyscheme.h"
#include "LibGui/qt/notify/hvdesktopnotifyportqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/notify/hvtrayportqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hvguitest {

// A tray that writes down what it is asked, in order.
class RecordingTray : public HVTrayPortQt {
public:
    bool available() const override { return isAvailable; }
    void set_window(QWidget* w) override { window = w; }
    void set_icon(const std::string& path) override { calls.push_back("icon " + path); }
    void set_tool_tip(const std::string& text) override { toolTip = text; }
    void show() override { calls.push_back("show"); }
    void hide() override { calls.push_back("hide"); }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    bool isAvailable = true;
    QWidget* window = nullptr;
    std::string toolTip;
    std::vector<std::string> calls;
};

// The desktop's notification service as a recorder, installed while it lives.
// Tickets count the messages from 1. With fail set every message comes back
// as one that could not be shown.
class RecordingNotifier : public HVDesktopNotifyPortQt {
public:
    RecordingNotifier() : m_former(install(this)) {}
    ~RecordingNotifier() override { install(m_former); }
    bool can_show_messages() override { return canShow; }
    int show_message(const std::string& title, const std::string& text, int /*urgency*/) override {
        messages.emplace_back(title, text);
        const int ticket = static_cast<int>(messages.size());
        // Later, as the service's answer comes.
        if (fail)
            QMetaObject::invokeMethod(
                this, [this, ticket, title, text] { emit message_failed(ticket, title, text); }, Qt::QueuedConnection);
        return ticket;
    }
    void click(int ticket) { emit message_clicked(ticket); }

    bool canShow = true;
    bool fail = false;
    std::vector<std::pair<std::string, std::string>> messages;

private:
    HVDesktopNotifyPortQt* m_former;
};

const int kPrayerScheme = 1000;
const int kAlarmScheme = 2000;
const char* const kDefaultIcon = ":/LibGui/images/32/Warning.png";

// A notification list set up as the database window sets it up: over a list
// widget in a main window, with a default tray icon, a recording tray and a
// recording notification service, at a fixed time (10:00 UTC).
class NotifyListTest : public ::testing::Test {
protected:
    static const long long kStart = 1797069600;  // 2026-12-12 10:00:00 UTC

    NotifyListTest() : m_settings("notifylist"), m_clock(kStart), m_tray(new RecordingTray) {
        m_window.setObjectName("mainWindow");
        m_window.resize(400, 300);
        m_listWidget = new HVTreeWidgetQt(&m_window);
        m_listWidget->setObjectName("notifyList");
        m_listWidget->setGeometry(0, 0, 400, 200);
        m_list.reset(true);
        m_list.set_tray_port(std::unique_ptr<HVTrayPortQt>(m_tray));
        EXPECT_EQ(HVErrC_ok, m_list.set_up(m_listWidget, &m_window, kDefaultIcon));
    }
    ~NotifyListTest() override { QApplication::setActiveWindow(nullptr); }

    void add_scheme(int id, int response, bool hasList = true, const std::string& icon = std::string(),
                    const HVColour& colour = HVColour(100, 100, 100, 100)) {
        ASSERT_EQ(HVErrC_ok, m_list.add_scheme(new HVNotifyScheme(id, "scheme", response, icon, hasList, colour)));
    }
    // One check pass with these reminders, as the database window runs it.
    void pass(const std::vector<HVNotifyItem>& items) {
        m_list.start_check();
        for (const auto& item : items) m_list.add_item(item);
        ASSERT_EQ(HVErrC_ok, m_list.refresh());
    }
    static HVNotifyItem reminder(const std::string& message, int id, int scheme, double priority = 1.0) {
        return HVNotifyItem(message, HVId(id, 1, 2), scheme, priority, HVDate::end_of_time());
    }
    // The texts of the list widget's rows, top first.
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_listWidget->topLevelItemCount(); ++i)
            texts.push_back(m_listWidget->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // The user works in another program: no window of ours is active.
    static void another_program_active() { QApplication::setActiveWindow(nullptr); }

    TestAppQt m_app;
    WindowSettings m_settings;
    HVFixedClock m_clock;
    RecordingNotifier m_notifier;
    QWidget m_window;
    HVTreeWidgetQt* m_listWidget;
    RecordingTray* m_tray;
    HVNotifyListQt m_list;
};

// The button of a message box (or dialog) that shows this caption.
inline QAbstractButton* button_captioned(QWidget* box, const QString& caption) {
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->text() == caption && button->isVisible()) return button;
    return nullptr;
}

// An answer that presses the button of this caption.
inline ModalAnswerer::Answer press(const QString& caption) {
    return [caption](QWidget* box) {
        QAbstractButton* button = button_captioned(box, caption);
        ASSERT_NE(nullptr, button) << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

}  // namespace hvguitest

#endif
