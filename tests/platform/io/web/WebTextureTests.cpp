/*
 * Checks that a texture request turns the bytes it downloads, or reads through a file address,
 * into pixels, and what it reports when it cannot. The fixture encodes one small picture as PNG
 * for each test; a test serves those bytes, starts a request and drives it with PollUntilDone
 * before reading the outcome. Bad data, refused sizes and HTTP errors are told apart by result,
 * response code and error text. The base fixture's TearDown shuts the service down before the
 * fixture's own server is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io/Image.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"
#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/TestHttpServer.h"
#include "tests/platform/io/web/WebTestSupport.h"

namespace engine::io {
namespace {

using testing::PollUntilDone;
using testing::TestHttpServer;
using Response = TestHttpServer::Response;

// A 3x2 icon whose every pixel differs, alpha included, so a flip, a swap of channels or a
// dropped alpha shows.
Image SmallIcon() {
    Image image;
    image.width = 3;
    image.height = 2;
    // Six pixels of four bytes, 24 in all, top row first. The first pixel of the bottom row has
    // alpha 0 but color 10, 20, 30, so a codec that multiplies color by alpha or clears hidden
    // pixels fails the comparison too.
    image.rgba = {
        255, 0,  0,  255, 0,   255, 0,  255, 0, 0, 255, 255,  // top row
        10,  20, 30, 0,   200, 100, 50, 128, 1, 2, 3,   4,    // bottom row
    };
    return image;
}

// Copies by range, so zero bytes inside a PNG survive; a conversion through a C string would stop
// at the first one.
std::string Bytes(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

class WebTextureTest : public testing::WebServiceTest {
protected:
    void SetUp() override {
        std::optional<std::vector<std::uint8_t>> png = PngCodec::Encode(SmallIcon());
        ASSERT_TRUE(png.has_value());
        m_png = Bytes(*png);
    }
    TestHttpServer m_server;
    std::string m_png;
};

TEST_F(WebTextureTest, PngDownloadDecodesToTheSentPixels) {
    // The route is spelled with %20 and the request with a plain space, so the download succeeds
    // only if the two spellings are brought together on the way.
    m_server.Route("/Content/Cross%20Promo/3.png",
                   Response::Ok(m_png).Header("Content-Type", "image/png"));
    auto request = WebRequest::GetTexture(m_server.Url("/Content/Cross Promo/3.png"), kIconPixels);
    EXPECT_EQ(request->GetKind(), WebRequest::Kind::Texture);
    EXPECT_EQ(request->Texture(), nullptr);
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    const Image* texture = request->Texture();
    ASSERT_NE(texture, nullptr);
    Image expected = SmallIcon();
    EXPECT_EQ(texture->width, expected.width);
    EXPECT_EQ(texture->height, expected.height);
    EXPECT_EQ(texture->rgba, expected.rgba);
    // The raw bytes stay available, for the icon cache.
    EXPECT_EQ(Bytes(request->Data()), m_png);

    // Taking moves the picture out of the request: Texture() is null from here on, so the pointer
    // read above must not be used any more.
    std::optional<Image> taken = request->TakeTexture();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->rgba, expected.rgba);
    EXPECT_EQ(request->Texture(), nullptr);
}

TEST_F(WebTextureTest, SavedPictureLoadsThroughFileAddress) {
    testing::TempFolder folder;
    std::string path = folder.Write("My Works/2_image_4.png", m_png);
    auto request = WebRequest::GetTexture("file://" + path, kSavedPicturePixels);
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    ASSERT_NE(request->Texture(), nullptr);
    EXPECT_EQ(request->Texture()->rgba, SmallIcon().rgba);

    // An absent file counts as a failed connection, not as bad data, since there were no bytes to
    // decode.
    auto missing =
        WebRequest::GetTexture("file://" + folder.Path() + "/none.png", kSavedPicturePixels);
    ASSERT_TRUE(PollUntilDone(*missing));
    EXPECT_EQ(missing->Result(), WebResult::ConnectionError);
    EXPECT_EQ(missing->Texture(), nullptr);
}

// A texture request states the largest picture it takes, in pixels here or as a side in its
// limits; a larger one is refused from its header.
TEST_F(WebTextureTest, APictureOverTheStatedLimitIsRefused) {
    m_server.Route("/icon.png", Response::Ok(m_png));
    const Image icon = SmallIcon();
    const std::uint64_t pixels = PixelCount(icon.width, icon.height);
    struct Case {
        std::shared_ptr<WebRequest> request;
        bool accepted;
    };
    // The icon has 3 * 2 = 6 pixels. A limit of 6 accepts it, which makes the limit inclusive; a
    // limit of 5 refuses it, whether given as an argument or in WebLimits. All three requests are
    // made before the first poll.
    Case cases[] = {
        {WebRequest::GetTexture(m_server.Url("/icon.png"), pixels, 5), true},
        {WebRequest::GetTexture(m_server.Url("/icon.png"), pixels - 1, 5), false},
        {WebRequest::GetTexture(m_server.Url("/icon.png"),
                                WebLimits{.timeoutSeconds = 5, .maxPixels = pixels - 1}),
         false},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(PollUntilDone(*c.request));
        EXPECT_EQ(c.request->Result() == WebResult::Success, c.accepted) << c.request->Error();
        if (!c.accepted) {
            EXPECT_NE(c.request->Error().find("pixels accepted here"), std::string::npos)
                << c.request->Error();
        }
    }
}

TEST_F(WebTextureTest, JpegDownloadDecodesOpaque) {
    Image flat;
    flat.width = 16;
    flat.height = 8;
    for (int i = 0; i < flat.width * flat.height; ++i) {
        flat.rgba.insert(flat.rgba.end(), {40, 160, 220, 255});
    }
    std::optional<std::vector<std::uint8_t>> jpeg = JpegCodec::Encode(flat, 95);
    ASSERT_TRUE(jpeg.has_value());
    m_server.Route("/photo.jpg", Response::Ok(Bytes(*jpeg)));
    auto request = WebRequest::GetTexture(m_server.Url("/photo.jpg"), kIconPixels, 3);
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    const Image* texture = request->Texture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width, 16);
    ASSERT_EQ(texture->height, 8);
    ASSERT_TRUE(texture->IsValid());
    for (std::size_t i = 0; i < texture->rgba.size(); i += 4) {
        // A flat color survives JPEG to within a few steps.
        EXPECT_NEAR(texture->rgba[i], 40, 4);
        EXPECT_NEAR(texture->rgba[i + 1], 160, 4);
        EXPECT_NEAR(texture->rgba[i + 2], 220, 4);
        // JPEG stores no alpha, so the decoder fills it in, and the value is exact where the
        // colors are only near.
        EXPECT_EQ(texture->rgba[i + 3], 255);
    }
}

TEST_F(WebTextureTest, BytesThatAreNotAnImageAreDataProcessingError) {
    struct Case {
        const char* name;
        std::string body;
    };
    // The two PNG cases start with a genuine signature: one stops halfway, the other after the 8
    // signature bytes, so recognizing the format is not enough to succeed.
    const Case cases[] = {
        {"garbage", "this is not a picture at all"},
        {"empty", ""},
        {"cut-short-png", m_png.substr(0, m_png.size() / 2)},
        {"png-signature-only", m_png.substr(0, 8)},
        {"html-error-page", "<html><body>Oops</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/bad/") + c.name;
        m_server.Route(path, Response::Ok(c.body));
        auto request = WebRequest::GetTexture(m_server.Url(path), kIconPixels, 3);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::DataProcessingError);
        // The exchange itself went well, so the code stays 200 and the body stays readable; only
        // the decoding step failed.
        EXPECT_EQ(request->ResponseCode(), 200);
        EXPECT_TRUE(request->Error().starts_with("Cannot decode texture")) << request->Error();
        EXPECT_EQ(request->Texture(), nullptr);
        EXPECT_EQ(Bytes(request->Data()), c.body);
    }
}

TEST_F(WebTextureTest, ErrorPageIsProtocolErrorNotDecoded) {
    // The body is a valid PNG, so a null texture shows that the 410 status alone stops the
    // decoding.
    m_server.Route("/gone.png", Response::Status(410, "Gone", m_png));
    auto request = WebRequest::GetTexture(m_server.Url("/gone.png"), kIconPixels, 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 410);
    EXPECT_EQ(request->Texture(), nullptr);
}

TEST_F(WebTextureTest, TextRequestNeverDecodes) {
    m_server.Route("/3.png", Response::Ok(m_png));
    // Same bytes as a texture download; the kind of request decides whether they are decoded, not
    // the content.
    auto request = WebRequest::Get(m_server.Url("/3.png"), 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->Texture(), nullptr);
    EXPECT_EQ(Bytes(request->Data()), m_png);
}

}  // namespace
}  // namespace engine::io
