#ifndef TEST_CONNECT_STRING_H
#define TEST_CONNECT_STRING_H

// A loader and a window whose signal and slot carry the 8-bit string type.
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>

#include <string>
#include <vector>

class StringLoader : public QObject {
    Q_OBJECT
signals:
    void load_complete(string fileName);
};

class StringWindow : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> loaded;
public slots:
    void db_loaded(string fileName) { loaded.push_back(fileName); }
};

#endif
