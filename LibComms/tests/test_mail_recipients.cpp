// Recipients that a link cannot carry: left out with a word to the user, never adding a header.
#include "LibComms/email/hvemail.h"
#include "LibComms/tests/mailtestsupport.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mailtest::RecordingUrlOpener;

// Checks which recipients a mailto link takes and what happens to the rest. A list goes through
// send_email in its link form while a RecordingUrlOpener catches the link, so the test sees both
// the link and the message to the user. That message is the current detail of the shared HVError
// instance, read here as text, empty when there is none. Tests that cause one clear the details
// afterwards, so the next test does not meet it.
std::string current_text() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    return detail == nullptr ? std::string() : detail->message(0);
}

TEST(MailRecipients, AnAddressThatWouldEndOrSplitTheRecipientsCannotBeCarried) {
    // The delimiters of the link and of the list are refused, and so are control characters up to
    // DEL. A plus sign passes, and an empty address counts as one that can be carried.
    const struct {
        const char* address;
        bool carried;
    } cases[] = {{"a@b.example", true},
                 {"a+tag@b.example", true},
                 {"a@b.example?cc=c@d", false},
                 {"a@b.example&body=x", false},
                 {"a@b.example,c@d.example", false},
                 {"a@b.example;c@d.example", false},
                 {"friend@example.org\r\nBcc: spy@example.org", false},
                 {"a@b.exa\nmple", false},
                 {"a@b.exa\x0bmple", false},
                 {"a@b.exa\x0cmple", false},
                 {"a@b.exa\x7fmple", false},
                 {"", true}};
    for (const auto& c : cases) EXPECT_EQ(HVEMail::is_link_address(c.address), c.carried) << c.address;
    // A NUL would end a literal of the table, so this address is built with its length: seven
    // characters, the NUL and four more.
    EXPECT_FALSE(HVEMail::is_link_address(std::string("a@b.exa\0mple", 12)));
}

// Sends the list through a link: the address is left out with a message to
// the user, and the link opened is the one given.
void expect_left_out(const std::string& list, const std::string& address, const std::string& link) {
    RecordingUrlOpener opener;
    // An address left out is a warning of severity 1, and the link still opens for the others. The
    // mail program's form refuses the whole list with severity 2.
    const int status = HVEMail::send_email("s", list, "b", "", true);
    EXPECT_EQ(status_severity(status), 1);
    EXPECT_EQ(current_text(), "The e-mail address \"" + address + "\" was left out: an address cannot hold \"?\", "
                              "\"&\", \",\", \";\" or a control character.");
    HVError::instance()->clear_details();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toEncoded().toStdString(), link);
}

TEST(MailRecipients, AnAddressWithALineEndAndAHeaderIsLeftOutOfTheLink) {
    const std::string planted = "friend@example.org\r\nBcc: spy@example.org";
    expect_left_out("ok@b.example, " + planted, planted, "mailto:ok@b.example?Subject=s&body=b");
}

// The same list of addresses reaches the link as it reaches the mail program.
TEST(MailRecipients, ASemicolonSeparatesTheLinksRecipientsAsACommaDoes) {
    RecordingUrlOpener opener;
    EXPECT_EQ(HVEMail::send_email("s", " a@b.example; c@d.example ,;e@f.example", "b", "", true), HVErrC_ok);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toEncoded().toStdString(),
              "mailto:a@b.example,c@d.example,e@f.example?Subject=s&body=b");
}

// The line end becomes a blank of its own.
TEST(MailRecipients, ControlCharactersLeaveTheLinksSubject) {
    // Of the 18 characters the NUL and the three at the end vanish, while CR LF becomes one blank.
    // With the blank already before the next word that makes two, hence %20%20.
    const QUrl link = HVEMail::mailto_url(std::string("Pray\0 for\r\n you\x0b\x0c\x7f", 18), "a@b.example", "b");
    EXPECT_EQ(link.toEncoded().toStdString(), "mailto:a@b.example?Subject=Pray%20for%20%20you&body=b");
}

TEST(MailRecipients, TheLinkLeavesOutWhatItCannotCarryAndTellsTheUser) {
    expect_left_out("a@b.example, c@d.example?cc=x@y.example ,e@f.example", "c@d.example?cc=x@y.example",
                    "mailto:a@b.example,e@f.example?Subject=s&body=b");
}

TEST(MailRecipients, WithNothingLeftNoLinkOpens) {
    RecordingUrlOpener opener;
    // The one address is refused, so the warning is the whole result: a link without a recipient
    // is not opened.
    const int status = HVEMail::send_email("s", "x@y.example&body=z", "b", "", true);
    EXPECT_EQ(status_severity(status), 1);
    HVError::instance()->clear_details();
    EXPECT_TRUE(opener.urls.empty());
}

TEST(MailRecipients, ABodyWithTheLinksDelimitersArrivesWholeAndAddsNoHeader) {
    RecordingUrlOpener opener;
    // Left as it is, the number sign would start a fragment and cut the body off there, and the
    // ampersand would start a new field.
    EXPECT_EQ(HVEMail::send_email("Prayer Point", "a@b.example", "#1 & 100% ?cc=x@y.example", "", true), HVErrC_ok);
    ASSERT_EQ(opener.urls.size(), 1u);
    const QUrl& link = opener.urls[0];
    EXPECT_EQ(link.toEncoded().toStdString(),
              "mailto:a@b.example?Subject=Prayer%20Point&body=%231%20%26%20100%25%20%3Fcc%3Dx%40y.example");
    EXPECT_FALSE(link.hasFragment());
}

}  // namespace
