#ifndef TEST_CONNECT_CODED_H
#define TEST_CONNECT_CODED_H

// A receiver with one slot of each argument list the program's coded texts use.
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class CodedReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
public slots:
    void no_arguments() { calls.push_back("()"); }
    void number(int value) { calls.push_back("(" + std::to_string(value) + ")"); }
    void qt_text(const QString& text) { calls.push_back("(" + text.toStdString() + ")"); }
    void file_chosen(string path) { calls.push_back("(" + path + ")"); }
};

#endif
