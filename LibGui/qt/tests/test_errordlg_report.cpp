// The error-report e-mail: its subject, its body byte for byte, and the link
// handed to the mail program.
#include "LibGui/qt/dialog/hverrorqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"

#include <QSysInfo>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {
// Compares the report text made by HVErrorQt with a body assembled here, first straight from the
// dialog and then as it arrives in the mail link. send_with walks through the dialog as a user
// would, the opener records the link, and decoded and lf_lines turn its query back into plain text
// for the comparison. The dialog and the expected body are built from the same details, so both
// carry the same extra information.
typedef ErrorDialogTest ErrorReport;

// The location holds two places and there is one extra entry, so each section of the body has
// content to compare.
HVErrDetails reported_detail() {
    HVErrDetails detail = detail_of(1, "Could not save.", "Disk full", "a.cpp:1, b.cpp:2");
    detail.add_extra("file", "notes.hvprayer");
    return detail;
}

// The processor name and the extra information are taken at run time, since they depend on the
// machine and on how the details format their entries. The remaining text is fixed, down to the
// line feeds.
std::string expected_body(const HVErrDetails& detail) {
    return "Tag HarvoltPrayer-2-8-00-7 L\nOS: Linux:" + QSysInfo::currentCpuArchitecture().toStdString() +
           "\n-- Reported Details\nCould not save.\n-- System Details\nDisk full\n-- Location\na.cpp:1, b.cpp:2\n" +
           detail.extra() + "\n";
}

// Sends the report with the description typed in.
void send_with(const HVErrDetails& detail, const std::string& description) {
    // The description field is on the report page, so the page is opened first; the field then
    // gets the focus before the keys are sent.
    show_and_answer(detail, 2, [&](QWidget* dialog) {
        click(dialog, "reportButton");
        auto* field = dialog->findChild<HVTextEditQt*>("reportField");
        field->setFocus();
        QTest::keyClicks(field, QString::fromStdString(description));
        click(dialog, "sendButton");
    });
}

std::string decoded(const QUrl& url, const char* item) {
    return QUrlQuery(url).queryItemValue(item, QUrl::FullyDecoded).toStdString();
}

// Removes the carriage return of each CR LF pair and keeps the line feed, so "a\r\nb" becomes
// "a\nb". Each pass shortens the text, which ends the loop; a lone carriage return stays.
std::string lf_lines(std::string text) {
    for (std::string::size_type at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}
}  // namespace

TEST_F(ErrorReport, TheSubjectNamesTheProgramAndItsRelease) {
    HVErrorQt dialog(reported_detail(), 2, nullptr);
    EXPECT_EQ("HarvoltPrayer-2.8.00 Error Report", dialog.report_subject());
    EXPECT_EQ("Linux:" + QSysInfo::currentCpuArchitecture().toStdString(), HVErrorQt::platform_description());
}

TEST_F(ErrorReport, AnEmptyDescriptionLeavesTheInformationOut) {
    const HVErrDetails detail = reported_detail();
    // The dialog is never shown, so the description is still empty when the body is made.
    HVErrorQt dialog(detail, 2, nullptr);
    EXPECT_EQ(expected_body(detail), dialog.report_body());
    EXPECT_EQ(std::string::npos, dialog.report_body().find("--Information"));
}

TEST_F(ErrorReport, SendOpensTheMailWithTheWholeBody) {
    const HVErrDetails detail = reported_detail();
    send_with(detail, "abc");
    ASSERT_EQ(1u, opener.urls.size());
    const QUrl& link = opener.urls[0];
    EXPECT_EQ("mailto", link.scheme());
    EXPECT_EQ("support@harvolt.example", link.path().toStdString());
    EXPECT_EQ("HarvoltPrayer-2.8.00 Error Report", decoded(link, "Subject"));
    const std::string body = lf_lines(decoded(link, "body"));
    // A typed description adds its own section after the unchanged rest of the body.
    EXPECT_EQ(expected_body(detail) + "--Information\nabc", body);
    EXPECT_EQ("\nabc", body.substr(body.size() - 4)) << "no final line feed";
    // Severity 1 is below the quit severity of 2, so sending the report does not end the program.
    EXPECT_EQ(0, app.exit_status());
}

TEST_F(ErrorReport, DelimitersInTheTextsDoNotCutTheBody) {
    // An ampersand or equals sign left bare could split the query, a hash would start the
    // fragment, and a percent sign could be taken for an escape. These characters appear in both
    // the error texts and the typed description.
    HVErrDetails detail = detail_of(1, "50% done & #3 failed?", "a=b&c=d", "x.cpp:9");
    send_with(detail, "100% sure #1 & more");
    ASSERT_EQ(1u, opener.urls.size());
    const std::string body = lf_lines(decoded(opener.urls[0], "body"));
    EXPECT_NE(std::string::npos, body.find("-- Reported Details\n50% done & #3 failed?\n")) << body;
    EXPECT_NE(std::string::npos, body.find("-- System Details\na=b&c=d\n")) << body;
    EXPECT_EQ("--Information\n100% sure #1 & more", body.substr(body.find("--Information"))) << body;
    // Had a hash gone through unencoded, the rest of the body would have ended up here.
    EXPECT_TRUE(opener.urls[0].fragment().isEmpty());
}
