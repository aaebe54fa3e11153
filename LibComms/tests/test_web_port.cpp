// The sign-in listener's port of the web tests: one no other socket of this
// machine can be handed between its choice and the listener's bind.
#include "LibComms/tests/webtestsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(WebTestPort, TheSignInPortIsFreeAndBelowTheRangeTheSystemHandsOut) {
    for (int i = 0; i < 3; ++i) {
        const int port = webtest::free_port();
        EXPECT_GT(port, 1024);
        EXPECT_LT(port, webtest::first_ephemeral_port());
        QTcpServer listener;
        EXPECT_TRUE(listener.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port))) << port;
    }
}

}  // namespace
