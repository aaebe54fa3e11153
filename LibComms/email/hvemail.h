#ifndef HVEMAIL_H
#define HVEMAIL_H

#include <string>
#include <vector>

class QUrl;

// Hands an e-mail to the user's mail program, in one of two forms: a "mailto:"
// link that the desktop opens (the user's mail program shows the new message and
// the user sends it), or the whole message given to the program "sendmail" on the
// search path, which sends it without showing anything.
class HVEMail {
public:
    // With useMailto the link is opened and the result is success whatever the
    // desktop did with it; otherwise send_mime_mail's status. The from address
    // serves the sendmail form only. A link leaves out the recipients that
    // is_link_address refuses, telling the user (a user error, severity 1),
    // and is not opened when none is left.
    static int send_email(const std::string& subject, const std::string& to, const std::string& body,
                          const std::string& from, bool useMailto);
    // Gives the message to the mail program; success only when it exits with 0.
    static int send_mime_mail(const std::string& subject, const std::string& to, const std::string& body,
                              const std::string& from);

    // "mailto:" recipient "?Subject=" subject "&body=" body, each percent-encoded
    // (RFC 6068: line ends in the body become CR LF); control characters are
    // left out of the subject.
    static QUrl mailto_url(const std::string& subject, const std::string& to, const std::string& body);
    // Whether a mail link can carry the address as one recipient: it holds no
    // "?" or "&" (which would end the recipients), no "," or ";" (which would
    // split it) and no control character (which could start a header of its own).
    static bool is_link_address(const std::string& address);
    // Tells the user that the address was left out; answers the status.
    static int report_refused_address(const std::string& address);

    // The message for the mail program and the program's arguments. The recipients
    // ("," or ";" between them, as in a link) and the from address (may be empty)
    // must be plain addresses; a subject that holds a line end is refused, its
    // other control characters are left out. The subject is folded to lines of
    // 78 characters or encoded (RFC 2047); a body with a line over 998 octets
    // goes quoted-printable.
    static int compose(const std::string& subject, const std::string& to, const std::string& body,
                       const std::string& from, std::string& message, std::vector<std::string>& arguments);

    // The mail program to run ("sendmail" by default); answers the one before.
    static std::string set_mail_program(const std::string& program);
    // How long the program may take to start and, once its input is closed, to end
    // (30000 ms by default); answers the one before.
    static int set_wait_ms(int ms);
};

#endif
