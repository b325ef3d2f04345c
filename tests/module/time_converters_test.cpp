/*
 * Runs the converters between time values and text through a converter manager, as a caller would:
 * look up the converter for a pair of types, then hand it a record describing source and
 * destination. The tests check both the returned status and what is left in the destination
 * buffer.
 */
#include "module/values/time_converters.h"

#include <gtest/gtest.h>

#include <string>

namespace tazmir {
namespace {

using enum TConvertStatus;

class TimeConverters : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts with its own manager and a
  // fresh registration.
  TimeConverters() { TPythonConverterManager::RegisterConverters(manager_); }

  // The lookup result is used without a check, so the pair of types must be one that has been
  // registered.
  TConvertStatus Convert(TDataType from, TDataType to, TConvertInfo info) {
    return manager_.GetOnDemandConverter(from, to)->GetDataConverter(info);
  }

  TConverterManager manager_;
};

TEST_F(TimeConverters, TimeBecomesTextWithAsManyDigitsAsTheScaleSays) {
  struct Case {
    // 1234 microseconds is .001234, of which scale 4 keeps .0012. Scale 6 needs 15 characters, so
    // a room of 10 overflows and leaves the text empty.
    TPythonTime time;
    int32_t scale;
    int32_t room;
    TConvertStatus status;
    std::string text;
  };
  for (const Case& c : {Case{{7, 8, 9, 0, 1234}, 0, 30, csSuccess, "07:08:09"},
                        Case{{7, 8, 9, 0, 1234}, 4, 30, csSuccess, "07:08:09.0012"},
                        Case{{7, 8, 9, 0, 1234}, 6, 10, csValueOverflow, ""},
                        Case{{24, 0, 0}, 0, 30, csInvalidDateTimeValue, ""}}) {
    // Cleared for each case, so that a failed conversion can be seen to have written no text.
    char text[32] = "";
    EXPECT_EQ(
        Convert(dtPythonTime, dtAnsiString,
                {.Source = &c.time, .SourceScale = c.scale, .Dest = text, .DestLength = c.room}),
        c.status);
    EXPECT_EQ(text, c.text);
  }

  // Converted to text, a timestamp gives its time alone, and the date is left out.
  const TSQLTimeStamp midnight{2024, 5, 6};
  char16_t wide[32] = u"";
  Convert(dtPythonTimeStamp, dtWideString, {.Source = &midnight, .Dest = wide, .DestLength = 31});
  EXPECT_EQ(std::u16string(wide), u"00:00:00");
}

TEST_F(TimeConverters, TextBecomesTimeWithOrWithoutADate) {
  TPythonTime time;
  // The length of 13 counts the blank at either end, and both are skipped.
  EXPECT_EQ(Convert(dtAnsiString, dtPythonTime,
                    {.Source = " 23:59:58.25 ", .SourceLength = 13, .Dest = &time}),
            csSuccess);
  EXPECT_EQ(std::tuple(time.Hour, time.Minute, time.Second, time.Fractions),
            std::tuple(23, 59, 58, 250000u));

  TSQLTimeStamp stamp;
  Convert(dtWideString, dtPythonTimeStamp,
          {.Source = u"2024-05-06 01:02:03", .SourceLength = 19, .Dest = &stamp});
  EXPECT_EQ(stamp, (TSQLTimeStamp{2024, 5, 6, 1, 2, 3}));

  // Ignoring errors does not hide the status. It replaces the earlier contents of the destination
  // with day zero, 1899-12-30.
  EXPECT_EQ(
      Convert(dtAnsiString, dtPythonTimeStamp,
              {.Source = "noon", .SourceLength = 4, .Dest = &stamp, .IgnoreConvertErrors = true}),
      csInvalidDateTimeValue);
  EXPECT_EQ(stamp, (TSQLTimeStamp{1899, 12, 30}));
}

}  // namespace
}  // namespace tazmir
