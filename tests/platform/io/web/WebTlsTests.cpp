#include <gtest/gtest.h>

#include <string>

#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/TestTlsServer.h"
#include "tests/platform/io/web/WebTestSupport.h"

namespace engine::io {
namespace {

using testing::PollUntilDone;
using testing::TestTlsServer;

class WebTlsTest : public testing::WebServiceTest {};

TEST_F(WebTlsTest, UntrustedCertificateIsRefused) {
    TestTlsServer server("secret feed");
    // The server is sound: a client that skips the checks gets the page.
    std::string unchecked = server.ClientWithoutVerification("/feed");
    ASSERT_NE(unchecked.find("200 OK"), std::string::npos);
    ASSERT_NE(unchecked.find("secret feed"), std::string::npos);

    const std::shared_ptr<WebRequest> requests[] = {
        WebRequest::Get(server.Url("/feed"), 5),
        WebRequest::GetTexture(server.Url("/feed"), kIconPixels, 5)};
    for (const std::shared_ptr<WebRequest>& request : requests) {
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_TRUE(request->Error().starts_with("Unable to complete SSL connection"))
            << request->Error();
        EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
        EXPECT_TRUE(request->Data().empty());
    }
    // Both requests did reach the server: the refusal came from the check, not the network.
    EXPECT_EQ(server.Accepted(), 3);
}

}  // namespace
}  // namespace engine::io
