/*
 * Tests connection strings in two layers. First come the parser and the quoting of values, where
 * writing and then reading must give back the same pairs. Then comes the builder, which moves
 * parameters between the text and an owner through a getter and a setter. The fixture is that
 * owner: it keeps the values in a map and notes the order in which they are set. Part of its
 * parameters belong to the builder itself and the rest to an extended builder.
 */
#include <map>
#include <random>

#include "foundation/connstring/connection_string_builder.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using namespace std::string_literals;
using TPriority = TConnectionStringParamPriotity;
using TType = TConnectionStringParamType;

std::string Pairs(std::string_view text) {
  std::string all;
  for (const auto& pair : ParseToList(text)) all += "[" + pair.Name + "|" + pair.Value + "]";
  return all;
}

TEST(ConnectionString, SplitsIntoPairs) {
  const std::pair<const char*, const char*> kCases[] = {
      {" ;; ", ""},
      {" User ID = a b ;url=http://x?a=b;", "[User ID|a b][url|http://x?a=b]"},
      {R"(a=" x;""y"" ";b='c;d')", R"([a| x;"y" ][b|'c][d'|])"},
      {"a=x/*;*/y;b=1", "[a|x/*;*/y][b|1]"},
      {"a=ab/*cd;b=/*/;c=1", "[a|ab/*cd;b=/*/][c|1]"},
      {"a=ab/*cd;b=1", "[a|ab/*cd][b|1]"},
      {"a=\"q\";b=x\"y;c=1", "[a|q][b|x\"y][c|1]"},
      {"flag;a=1", "[flag|][a|1]"},
  };
  for (const auto& [text, expected] : kCases) EXPECT_EQ(Pairs(text), expected) << text;
  EXPECT_RAISES(Pairs("a=1; =2"), EConnectionStringError, "Connection parameter name missing");
  EXPECT_RAISES(Pairs("a=1;A=2"), EConnectionStringError,
                "Connection parameter can't be added twice: A");
}

TEST(ConnectionString, ValueSurvivesWritingAndReading) {
  const std::string kValues[] = {
      "",   " a ", "a;Server=b", "\"x\"",   "\"",  R"("x";Server="evil")",
      "/*", "*/",  "ü\n",        "a\0\vb"s, "\x7F"};
  // Two values are written side by side, so one that breaks out of its quotes spoils the second
  // pair as well.
  for (const std::string& first : kValues) {
    for (const std::string& second : kValues) {
      EXPECT_EQ(Pairs("a=" + QuoteValue(first) + ";b=" + QuoteValue(second)),
                "[a|" + first + "][b|" + second + "]");
    }
  }

  // Short texts of the characters that matter, in every mix.
  std::minstd_rand random(1);
  const auto any_value = [&] {
    constexpr std::string_view kAlphabet("\";=/* \t\n\x01a'\0", 12);
    std::string value(random() % 9, ' ');
    for (char& c : value) c = kAlphabet[random() % kAlphabet.size()];
    return value;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string first = any_value();
    const std::string second = any_value();
    ASSERT_EQ(Pairs("a=" + QuoteValue(first) + ";b=" + QuoteValue(second)),
              "[a|" + first + "][b|" + second + "]")
        << QuoteValue(first) << " " << QuoteValue(second);
  }
  // Both texts begin and end with a quote. The first holds a doubled quote, which stands for one,
  // while the second closes after x and goes on outside.
  EXPECT_TRUE(IsWellQuoted(R"("a""b")"));
  EXPECT_FALSE(IsWellQuoted(R"("x";Server="evil")"));
}

enum { kUser = 1, kPassword, kPort, kMode, kPooling };

class TProviderBuilder : public TCRConnectionStringBuilder {
 public:
  explicit TProviderBuilder(TConnectionStringOwner owner)
      : TCRConnectionStringBuilder(std::move(owner)) {
    static constexpr std::string_view kModes[] = {"atLogin", "atOAuth"};
    AddParam({.Name = "User ID", .Synonyms = {"UID"}, .Id = kUser, .DefaultValue = ""});
    AddParam({.Name = "Password", .Id = kPassword, .DefaultValue = "", .IsSecret = true});
    AddParam({.Name = "Port",
              .Id = kPort,
              .DataType = TType::kInteger,
              .DefaultValue = 0,
              .OmittedValues = {443}});
    AddParam({.Priority = TPriority::ppHighest,
              .Name = "Auth",
              .Id = kMode,
              .DataType = TType::kEnum,
              .DefaultValue = 0,
              .EnumType = kModes,
              .EnumPrefix = "at"});
    // With this id the name is accepted in the text but never reaches the owner's setter.
    AddParam({.Name = "Hidden", .Id = kExcludedId});
  }

 private:
  // True accepts the name without using its value; other unknown names make the parse fail.
  bool ProcessUnknownParam(std::string_view name, std::string_view) override {
    return name == "DSN";
  }
};

class ConnectionStringBuilder : public testing::Test {
 protected:
  ConnectionStringBuilder() {
    builder_.AddParam(
        {.Name = "Pooling", .Id = kPooling, .DataType = TType::kBoolean, .DefaultValue = true});
    builder_.SetExtBuilderClass(MakeConnectionStringBuilder<TProviderBuilder>);
  }

  // Throws before it stores anything, as an owner that rejects a value would.
  void Set(int id, const Variant& value) {
    if (value == Variant("refused")) throw Exception("No");
    props_[id] = value;
    order_.push_back(id);
  }

  // These match the declared defaults, so an untouched owner writes an empty string.
  std::map<int, Variant> props_ = {
      {kUser, ""}, {kPassword, ""}, {kPort, 0}, {kMode, 0}, {kPooling, true}};
  std::vector<int> order_;
  TConnectionStringBuilder builder_{{.GetMethod = [this](int id) { return props_.at(id); },
                                     .SetMethod = [this](int id, auto& value) { Set(id, value); }}};
};

TEST_F(ConnectionStringBuilder, AppliesByPriorityAndWritesWhatIsNotTheDefault) {
  builder_.ParseConnectionString("uid=a;User ID=b=c;Port=$10;auth=oauth;Hidden=1;DSN=;Pooling=0");
  // Pooling, the outer builder's own parameter, is set first although it stands last in the text,
  // then Auth for its priority. UID and User ID are one parameter set twice, and the later value
  // wins.
  EXPECT_EQ(order_, (std::vector<int>{kPooling, kMode, kUser, kUser, kPort}));
  // The value b=c is quoted for its '=', the hexadecimal $10 is written as 16, and atOAuth loses
  // its prefix.
  EXPECT_EQ(builder_.GetConnectionString(), "Pooling=False;Auth=OAuth;User ID=\"b=c\";Port=16");
  EXPECT_EQ(builder_.GetParamNames(), "Pooling;Auth;User ID;Port");

  builder_.SetConnectionString("Port=443;Auth=nonsense");
  EXPECT_EQ(props_[kPort], Variant(443));
  // Setting the whole string also puts back the defaults of what it leaves out. Port does hold
  // 443, but that is one of its omitted values.
  EXPECT_EQ(builder_.GetConnectionString(), "");
}

// A valid UID before the bad parameter must not stick either. 5000000000 is beyond a 32-bit
// integer, and the password is masked in the message because it is declared secret.
TEST_F(ConnectionStringBuilder, RejectedTextLeavesThePreviousSettings) {
  const std::pair<const char*, const char*> kCases[] = {
      {"UID=new;Other=1", "Connection parameter name is unknown: Other"},
      {"UID=new;Port=5000000000",
       "Invalid connection parameter or value:\r\n  Port=5000000000\r\n\"5000000000\" is an "
       "invalid integer"},
      {"Password=refused", "Invalid connection parameter or value:\r\n  Password=***\r\nNo"},
  };
  builder_.SetConnectionString("UID=old");
  for (const auto& c : kCases) {
    EXPECT_RAISES(builder_.SetConnectionString(c.first), EConnectionStringError, c.second);
    EXPECT_EQ(builder_.GetConnectionString(), "User ID=old");
  }
}

// The methods are set on the outer builder, while Password belongs to the extended one. Reading
// strips the '#', writing puts it back.
TEST_F(ConnectionStringBuilder, TransformsValuesInTheExtendedBuilderToo) {
  builder_.SetEncryptMethod([](int, std::string_view text) { return "#"s.append(text); });
  builder_.SetDecryptMethod([](int, std::string_view text) { return std::string(text.substr(1)); });
  builder_.SetConnectionString("Password=#x");
  EXPECT_EQ(props_[kPassword], Variant("x"));
  EXPECT_EQ(builder_.GetConnectionString(), "Password=#x");
}

TEST_F(ConnectionStringBuilder, NamesTheParameterThatCannotBeWritten) {
  // Goes around the setter to plant a fraction in an integer parameter, so the failure comes only
  // on writing.
  props_[kPort] = 1.5;
  EXPECT_RAISES(
      builder_.GetConnectionString(), EConnectionStringError,
      "Internal error\r\nConnection parameter: Port\r\nCould not convert into ordinal value");
}

}  // namespace
}  // namespace tazmir
