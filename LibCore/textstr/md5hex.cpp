// The MD5 digest of a text in hexadecimal, taken as Latin-1.
#include "LibCore/textstr/md5hex.h"

#include <QCryptographicHash>
#include <QString>

std::string md5_hex(const std::string& text) {
    const QByteArray latin1 = QString::fromStdString(text).toLatin1();
    return QCryptographicHash::hash(latin1, QCryptographicHash::Md5).toHex().toStdString();
}
