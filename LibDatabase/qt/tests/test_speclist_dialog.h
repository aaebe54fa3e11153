/*
 * Appends each result passed to its slot, in call order, so a test can compare the whole list.
 */
#ifndef TEST_SPECLIST_DIALOG_H
#define TEST_SPECLIST_DIALOG_H

#include "LibDatabase/qt/tests/speclisttestsupport.h"

#include <QObject>

#include <vector>

namespace schematest {

class Opener : public QObject {
    Q_OBJECT
public:
    std::vector<int> results;
public slots:
    void closed(int result) { results.push_back(result); }
};

}  // namespace schematest

#endif
