#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/platform/charset.h"
#include "runtime/platform/shared_library.h"
#include "runtime/platform/system.h"
#include "support/files.h"

namespace tazmir {
namespace {

TEST(Platform, LoadsALibrary) {
  const auto library = TSharedLibrary::Load("libm.so.6");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Find<double(double)>("floor")(2.5), 2);
  EXPECT_EQ(library->Find<void()>("absent"), nullptr);

  std::string error;
  EXPECT_FALSE(TSharedLibrary::Load("/absent.so", &error));
  EXPECT_NE(error.find("/absent.so"), std::string::npos);
}

TEST(Platform, CharsetMarksWhatItCannotConvert) {
  const TCharset charset("CP1251");
  EXPECT_EQ(AsText(charset.Encode(u"я😀é!")), "\xFF?\?!");
  EXPECT_TRUE(charset.Decode(AsBytes("\x98\xFF")) == u"?я");
  EXPECT_THROW(TCharset("no such set"), EEncodingError);
}

TEST(Platform, BrowserGetsTheUrlAsOneArgument) {
  const test::TempDir folder;
  const std::string pipe = folder / "pipe";
  const std::string browser =
      folder.Write("browser", Format("#!/bin/sh\nprintf %%s \"$#$1\" > %s\n", pipe));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(browser.c_str(), 0700), 0);

  ::setenv("BROWSER", browser.c_str(), 1);
  ASSERT_TRUE(OpenBrowser("http://x/?a=$(b) c&d"));
  EXPECT_EQ(test::ReadFile(pipe), "1http://x/?a=$(b) c&d");

  ::setenv("BROWSER", (folder / "absent").c_str(), 1);
  EXPECT_FALSE(OpenBrowser("http://x/"));
}

}  // namespace
}  // namespace tazmir
