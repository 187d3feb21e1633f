#include "db/DriverEndpoint.h"

#include <gtest/gtest.h>

using namespace quillon;

struct CompletedCase {
    const char* completed;
    const char* host;
    const char* port;
    const char* sslMode;
};

class DriverEndpointTest : public testing::TestWithParam<CompletedCase> {};

// The lists' connection goes where the driver went: its host, port and TLS mode are read from the
// string it completed, whatever else the string holds around them.
TEST_P(DriverEndpointTest, ReadsTheCompletedString) {
    const DataSourceEndpoint endpoint =
        EndpointOfCompleted(QString::fromUtf8(GetParam().completed));
    EXPECT_EQ(endpoint.host.toStdString(), GetParam().host);
    EXPECT_EQ(endpoint.port.toStdString(), GetParam().port);
    EXPECT_EQ(endpoint.sslMode.toStdString(), GetParam().sslMode);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, DriverEndpointTest,
    testing::Values(
        // as psqlODBC 13 completes a data source of host and port
        CompletedCase{"DSN=edb;DATABASE=edb;SERVER=127.0.0.1;PORT=20549;UID=SYSTEM;"
                      "PWD=Qu%3bll%7don;SSLmode=disable;ReadOnly=0;Protocol=7.4;"
                      "pqopt={dbname='x;y' options='-ca=b'};D6=-101;",
                      "127.0.0.1", "20549", "disable"},
        CompletedCase{"dsn=edb;server=db.shop.local;port=5433;sslmode=verify-full", "db.shop.local",
                      "5433", "verify-full"},
        // a braced password holding what would end a value, and keys after it
        CompletedCase{"DSN=edb;PWD={a;SERVER=evil;}}b};SERVER=db1;PORT=5432;SSLmode=require", "db1",
                      "5432", "require"},
        // no server: the driver's default, the local socket
        CompletedCase{"DSN=edb;SERVER=;PORT=5432", "", "5432", ""}));
