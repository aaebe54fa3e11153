#include "LibCore/textstr/md5hex.h"

#include <QCryptographicHash>
#include <QString>

std::string md5_hex(const std::string& text) {
    const QByteArray latin1 = QString::fromStdString(text).toLatin1();
    return QCryptographicHash::hash(latin1, QCryptographicHash::Md5).toHex().toStdString();
}
