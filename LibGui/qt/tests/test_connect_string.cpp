// Coded texts with the 8-bit string type, as the program's windows write them.
#include "LibGui/qt/hvmetatypesqt.h"
#include "LibGui/qt/hvslotqt.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Loader : public QObject {
    Q_OBJECT
signals:
    void load_complete(string fileName);
};

class Window : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> loaded;
public slots:
    void db_loaded(string fileName) { loaded.push_back(fileName); }
};

TEST(SlotString, DirectAndQueuedDelivery) {
    register_hv_meta_types();
    Loader loader;
    Window window;
    HVSlotQt slot(&window, "1db_loaded( string )");
    EXPECT_EQ(slot.connect(&loader, "2load_complete( string )", Qt::DirectConnection), 0);
    emit loader.load_complete("a.vez");
    EXPECT_EQ(window.loaded, std::vector<std::string>{"a.vez"});

    Loader later;
    EXPECT_EQ(slot.connect(&later, "2load_complete( string )", Qt::QueuedConnection), 0);
    emit later.load_complete("b.vez");
    EXPECT_EQ(window.loaded.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.loaded, (std::vector<std::string>{"a.vez", "b.vez"}));
}

}  // namespace

#include "test_connect_string.moc"
