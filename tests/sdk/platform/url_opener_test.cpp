#include "sdk/platform/url_opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "sdk/platform/recording_url_opener.h"
#include "sdk/platform/sdl_url_opener.h"

namespace sdk {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string>& Openable() {
  static const std::vector<std::string> urls = {
      "https://play.google.com/store/apps/details?id=com.Tobrik.Vornhaul",
      "http://example.com",
      "HTTPS://EXAMPLE.COM/Path#part",
      "https://example.com:8443/a?b=c&d=%20e",
      "https://[::1]:8080/",
      "https://localhost",
  };
  return urls;
}

const std::vector<std::string>& Refused() {
  static const std::vector<std::string> urls = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=com.Tobrik.Vornhaul",
      "ftp://example.com/",
      "example.com",
      "//example.com",
      "http:/example.com",
      "-https://example.com",
      "https://",
      "https:///path",
      "https://:443/",
      "https://?q",
      "https://[]/",
      "https://[::1/",
      "https://user:secret@example.com/",
      "https://example.com@evil.example/",
      "https://exa mple.com/",
      "https://example.com/\n--flag",
      "https://example.com/\tx",
      std::string("https://example.com/\0x", 22),
      "https://example.com/caf\xc3\xa9",
      "https://example.com/" + std::string(UrlOpener::kMostUrlBytes, 'a'),
  };
  return urls;
}

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  RecordingUrlOpener opener;
  engine::LogCapture log;
  for (const std::string& url : Openable()) EXPECT_TRUE(opener.OpenUrl(url)) << url;
  for (const std::string& url : Refused()) EXPECT_FALSE(opener.OpenUrl(url)) << url;
  EXPECT_EQ(opener.openedUrls(), Openable());
  EXPECT_THAT(log.text(), HasSubstr("refused to open \"file:///etc/passwd\""));
  // A refusal shows enough to recognise the address, never control bytes or the whole of a long one.
  EXPECT_THAT(log.text(), HasSubstr("refused to open \"https://example.com/\\x0a--flag\""));
  EXPECT_THAT(log.text(), Not(HasSubstr(std::string(100, 'a'))));
}

// The system opener refuses on the same rules before SDL is ever asked; only refusals are tried here,
// because an accepted address would really open a browser.
TEST(UrlOpenerTest, TheSystemOpenerRefusesTheSameAddresses) {
  SdlUrlOpener opener;
  for (const std::string& url : Refused()) EXPECT_FALSE(opener.OpenUrl(url)) << url;
}

}  // namespace
}  // namespace sdk
