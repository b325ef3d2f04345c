/*
 * Checks the parts that touch the operating system: shared libraries, the program's own location,
 * locale variables, character sets and starting a browser. Several tests change process-wide state
 * such as the working folder or the environment. They confine it with a scope guard, a child
 * process or a variable set just before its use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/platform/charset.h"
#include "runtime/platform/shared_library.h"
#include "runtime/platform/system.h"
#include "runtime/utility.h"
#include "support/files.h"
#include "support/process.h"

namespace tazmir {
namespace {

namespace fs = std::filesystem;

TEST(Platform, LoadsALibrary) {
  const auto library = TSharedLibrary::Load("libm.so.6");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Find<double(double)>("floor")(2.5), 2);
  EXPECT_EQ(library->Find<void()>("absent"), nullptr);

  // Failure to load is reported by an empty result, with the reason written to the optional
  // string, which must name the file.
  std::string error;
  EXPECT_FALSE(TSharedLibrary::Load("/absent.so", &error));
  EXPECT_NE(error.find("/absent.so"), std::string::npos);
}

TEST(Platform, ModuleFolderIgnoresTheWorkingFolder) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const test::TempDir elsewhere;
  // Declared after the temporary folder, so it runs first and the process has left that folder
  // before it is removed.
  const ScopeExit go_back([before = fs::current_path()] { fs::current_path(before); });
  fs::current_path(elsewhere.Path());
  EXPECT_EQ(GetModuleFileName(), program);
  // Joining an empty name adds a trailing separator, which the module folder is expected to have.
  EXPECT_EQ(GetModuleFolder(), program.parent_path() / "");
}

TEST(Platform, ModuleFolderIgnoresHowTheCodeWasLoaded) {
  const test::TempDir folder;
  // Runs this same program again through a relative link from another folder, so neither the
  // link's name nor the working folder may leak into the result. The target is written relative to
  // the folder that holds the link.
  fs::create_symlink(fs::relative("/proc/self/exe", folder.Path()), folder / "link");
  // The filter names the test above and must follow if it is renamed, or no test would run and the
  // search below would fail.
  const std::string report =
      test::RunProgram({"env", "--chdir", folder.Path(), "./link", "--gtest_color=no",
                        "--gtest_filter=Platform.ModuleFolderIgnoresTheWorkingFolder"});
  EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
}

TEST(Platform, LocaleComesFromTheFirstVariableThatIsSet) {
  // The environment is changed in a child process, so that no other test sees it.
  const auto report = [] {
    std::string names;
    ::clearenv();
    // The variables are added from the weakest to the strongest and stay set, so each step must
    // override the ones before. An empty value counts as not set and gives C. Encoding and
    // modifier suffixes are cut off.
    for (const auto& [variable, value] : {std::pair{"LANG", ""},
                                          {"LANG", "ru_RU.UTF-8"},
                                          {"LC_CTYPE", "sr_RS@latin"},
                                          {"LC_ALL", "ja_JP"}}) {
      ::setenv(variable, value, 1);
      names += GetLocaleName() + ' ';
    }
    // The death test matches its pattern against the child's standard error.
    std::fputs(names.c_str(), stderr);
    std::_Exit(0);
  };
  // This style starts the program afresh for the child instead of continuing in a plain fork,
  // which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(report(), testing::ExitedWithCode(0), "C ru_RU sr_RS ja_JP ");
}

TEST(Platform, CharsetMarksWhatItCannotConvert) {
  const TCharset charset("CP1251");
  // The emoji is two UTF-16 units but gives one mark. The backslash in the expected text keeps the
  // characters from forming a trigraph.
  EXPECT_EQ(AsText(charset.Encode(u"я😀é!")), "\xFF?\?!");
  // Byte 98 has no character in CP1251 and is marked as well.
  EXPECT_TRUE(charset.Decode(AsBytes("\x98\xFF")) == u"?я");
  EXPECT_THROW(TCharset("no such set"), EEncodingError);
}

TEST(Platform, BrowserGetsTheUrlAsOneArgument) {
  const test::TempDir folder;
  const std::string pipe = folder / "pipe";
  // The script writes its argument count followed by its first argument. The leading 1 in the
  // expected text shows that blanks, & and $( ) reached it without being split or expanded by a
  // shell.
  const std::string browser =
      folder.Write("browser", Format("#!/bin/sh\nprintf %%s \"$#$1\" > %s\n", pipe));
  // Reading a pipe waits for its writer, so the test needs no delay. It must exist before the
  // script runs, or the redirection would create a plain file.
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
