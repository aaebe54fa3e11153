// The person windows on a dark desktop scheme: every text stands out of the light theme.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdpersoneditqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A desktop's dark colour scheme, as a platform theme hands it to the program.
QPalette dark_palette() {
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    QPalette dark(window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
    }
    return dark;
}

// The greatest difference in lightness between a pixel and the lightness most
// of the picture has (its background): how far the text stands out of it.
int text_contrast(const QImage& picture) {
    std::map<int, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++counts[qGray(picture.pixel(x, y))];
    if (counts.empty()) return 0;
    const auto background = std::max_element(counts.begin(), counts.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    int most = 0;
    for (const auto& grey : counts) most = std::max(most, std::abs(grey.first - background->first));
    return most;
}

// Where a control draws its words: a check box's beside its box, the others
// the whole control.
QRect text_area(QWidget* control) {
    auto* box = qobject_cast<QCheckBox*>(control);
    if (box == nullptr) return control->rect();
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
}

QString shown_text(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    return QString();
}

// The person editor in a window with the program's theme, the way the main
// window opens it, under the Fusion style and a dark desktop scheme.
class PersonsColours : public ::testing::Test {
protected:
    PersonsColours() : m_palette(QApplication::palette()), m_style(QApplication::style()->objectName()) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(dark_palette());
        m_window.setCentralWidget(m_manager);
        m_window.set_widget_mgr(m_manager);
        m_manager->set_theme(":/HVVezazImages/images/original/Clouds.png");
        m_window.resize(800, 700);
        hvguitest::show_active(&m_window);
    }
    ~PersonsColours() override {
        m_manager->close_all();
        vzqt::drop_windows();
        QApplication::setPalette(m_palette);
        QApplication::setStyle(QStyleFactory::create(m_style));
    }

    // Opened, slid into place and drawn.
    HVDPersonEditQt* open_editor(HVDPerson* person) {
        EXPECT_EQ(HVDEntryEditQt::edit_person(data.db(), person->id(), "", "", true, HVSlotQt(), &m_window), HVErrC_ok);
        auto* dialog = m_window.findChild<HVDEntryEditQt*>();
        if (dialog == nullptr) return nullptr;
        QSignalSpy opened(dialog, &HVDialogQt::finish_opening100);
        EXPECT_TRUE(opened.wait(hvtest::kEventWaitMs));
        return dialog->findChild<HVDPersonEditQt*>();
    }

    // The controls under the root that show words too faint to read on what
    // is drawn behind them, as the screen shows them.
    std::vector<std::string> faint_texts(QWidget* root) {
        std::vector<std::string> faint;
        for (QWidget* control : root->findChildren<QWidget*>()) {
            if (!control->isVisible() || shown_text(control).trimmed().isEmpty()) continue;
            const QRect area(control->mapTo(&m_window, text_area(control).topLeft()), text_area(control).size());
            const int contrast = text_contrast(m_window.grab(area).toImage());
            if (contrast < kReadable)
                faint.push_back(control->objectName().toStdString() + " " + std::to_string(contrast));
        }
        return faint;
    }

    // Of 255 steps of lightness: the defaults give dark text about 200 apart.
    static const int kReadable = 100;
    vzqt::VezazDB data;
    QPalette m_palette;
    QString m_style;
    HVMainWindowQt m_window;
    HVWidgetMgrQt* m_manager = new HVWidgetMgrQt;
};

TEST_F(PersonsColours, OnADarkDesktopSchemeEveryTextStandsOutOfTheLightTheme) {
    HVDPerson* person = data.add_person("Anna Smith");
    person->encouragement().set_type(HVDateRepeat::Days);
    person->encouragement().set_interval(7);
    HVDPersonEditQt* page = open_editor(person);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild<QLabel*>("encouragementLabel"), nullptr);
    EXPECT_EQ(faint_texts(page->window()), std::vector<std::string>{});
}

}  // namespace
