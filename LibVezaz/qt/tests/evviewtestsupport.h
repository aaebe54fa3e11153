#ifndef EVVIEWTESTSUPPORT_H
#define EVVIEWTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace evview {

using hvguitest::ModalAnswerer;

// What the error manager shows while it lives (it prints when no error
// dialog is installed); at its end the details are cleared and printing
// goes back to the error stream.
class ShownErrors {
public:
    ShownErrors() {
        for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&m_text, severity);
    }
    ~ShownErrors() {
        HVError::instance()->clear_details();
        for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&std::cerr, severity);
    }
    std::string text() const { return m_text.str(); }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

private:
    std::ostringstream m_text;
};

// Closed windows and dropped buttons go before the records they show.
inline void drop_windows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("HVDialogQt")) windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows) delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first line of each visible button's tool tip in a bar, from left to
// right; a text button gives its label.
inline std::vector<std::string> bar_buttons(HVButtonBoxQt* bar) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> names;
    QLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        if (button == nullptr || !button->isVisibleTo(bar)) continue;
        const QString tip = button->toolTip().section('\n', 0, 0);
        names.push_back(button->text().isEmpty() ? tip.toStdString() : button->text().toStdString());
    }
    return names;
}

// Every push button the bar holds, shown or not.
inline int bar_button_count(HVButtonBoxQt* bar) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return bar->findChildren<QPushButton*>().size();
}

// The report as the user reads it, one line a paragraph.
inline std::vector<std::string> report_lines(HVTextBrowserQt* browser) {
    std::vector<std::string> lines;
    std::istringstream in(browser->toPlainText().toStdString());
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The targets of the report's links, in order.
inline std::vector<std::string> report_links(HVTextBrowserQt* browser) {
    std::vector<std::string> links;
    const std::string html = browser->toHtml().toStdString();
    const std::string mark = "<a href=\"";
    for (size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1)) {
        const size_t start = at + mark.size();
        links.push_back(html.substr(start, html.find('"', start) - start));
    }
    return links;
}

// Clicks the question box's button with that text, first keeping the box's question.
inline ModalAnswerer::Answer press(const QString& text, QString* question = nullptr) {
    return [text, question](QWidget* box) {
        if (question != nullptr)
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().startsWith("Are you") || label->text().startsWith("You ")) *question = label->text();
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == text && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    };
}

// A paging view in nested mode (as the entry view dialog holds it) over a
// real vezaz database, with the program's own pages.
class PageTest : public ::testing::Test {
protected:
    ~PageTest() override { drop_windows(); }

    HVIdList ids_of(std::initializer_list<HVDEntry*> entries) {
        HVIdList ids;
        for (HVDEntry* entry : entries) ids.add_unique(HVId(entry->id(), -1, -1));
        return ids;
    }
    // Shows the entries from the first; the page of the one shown.
    template <class Page>
    Page* show(std::initializer_list<HVDEntry*> entries, bool nested = true) {
        EXPECT_EQ(view.set_entries(data.db(), ids_of(entries), 0, nested), HVErrC_ok);
        return current<Page>();
    }
    template <class Page>
    Page* current() {
        return dynamic_cast<Page*>(view.current_page());
    }
    // Runs the call and answers the question boxes it opens; the boxes' titles.
    std::vector<QString> answering(const std::vector<ModalAnswerer::Answer>& answers,
                                   const std::function<void()>& call) {
        ModalAnswerer answerer;
        for (const ModalAnswerer::Answer& answer : answers) answerer.then(answer);
        answerer.run([&] {
            call();
            hvguitest::deliver_answers();
        });
        return answerer.titles();
    }

    vzqt::VezazDB data;
    HVDEntryViewQt view{nullptr};
};

}  // namespace evview

#endif
