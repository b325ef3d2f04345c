#include "security/http/headers/typed_headers.h"

#include <utility>

#include "foundation/time/date_math.h"
#include "foundation/time/http_date.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "security/http/text/header_value.h"

namespace tazmir {
namespace {

constexpr std::string_view kContentLength = "Content-Length";
constexpr std::string_view kContentType = "Content-Type";
constexpr std::string_view kMethodOverrides[] = {"X-HTTP-Method-Override", "X-HTTP-Method",
                                                 "X-METHOD-OVERRIDE"};
constexpr double kSecondsPerDay = kMillisecondsPerDay / 1000;

std::string_view DefaultCharset(std::string_view media_type) {
  if (!MediaTypeIs(media_type, "text")) return {};
  const std::string type = LowerCase(media_type);
  const bool is_xml =
      type == "text/xml" || type == "text/xml-external-parsed-entity" || type.ends_with("+xml");
  return is_xml ? "us-ascii" : "ISO-8859-1";
}

}  // namespace

int64_t TVxGeneralHeaderCollection::GetContentLength() const {
  return ParseHeaderNumber(GetValue(kContentLength));
}

void TVxGeneralHeaderCollection::SetContentLength(int64_t length) {
  SetValue(kContentLength, length < 0 ? "" : std::to_string(length));
}

std::string TVxGeneralHeaderCollection::GetContentType() const { return GetValue(kContentType); }

void TVxGeneralHeaderCollection::SetContentType(std::string_view type) {
  SetValue(kContentType, type);
  if (GetCharset().empty()) SetCharset("");
}

std::string TVxGeneralHeaderCollection::GetCharset() const {
  return GetHeaderParam(GetContentType(), "charset", TVxHeaderQuotingType::qtHTTP);
}

void TVxGeneralHeaderCollection::SetCharset(std::string_view charset) {
  std::string type = GetContentType();
  if (type.empty() && !charset.empty()) type = "text/plain";
  if (charset.empty()) charset = DefaultCharset(GetHeaderMainValue(type));
  SetValue(kContentType, SetHeaderParam(type, "charset", charset, TVxHeaderQuotingType::qtHTTP));
}

void TVxGeneralHeaderCollection::MergeContentRange(const TVxContentRange& written) {
  TVxContentRange parts = std::exchange(unwritten_range_, {});
  parts.Merge(GetContentRangeParts());
  parts.Merge(written);
  const std::string text = parts.Text();
  SetValue(ContentRange, text);
  if (GetContentRangeParts().Range.LastPos < 0)
    unwritten_range_ = {text.empty() ? parts.Units : "", parts.Range};
}

TDateTime TVxGeneralHeaderCollection::GetExpires() const {
  const auto seconds = TryStrToInt(GetValue("Expires"));
  if (!seconds) return GetDateValue("Expires");
  return *seconds < 0 ? TDateTime() : TDateTime{Now().days + *seconds / kSecondsPerDay};
}

TDateTime TVxGeneralHeaderCollection::GetDateValue(std::string_view name) const {
  return HttpDateToLocalDateTime(GetValue(name));
}

void TVxGeneralHeaderCollection::SetDateValue(std::string_view name, TDateTime value) {
  SetValue(name, value.days > 0 ? DateTimeToHttpDate(
                                      AddDateTime(value, -GetTimeZoneSeconds() / kSecondsPerDay))
                                : "");
}

std::string TVxRequestHeaderCollection::GetMethodOverride() const {
  for (const std::string_view name : kMethodOverrides) {
    if (std::string method = GetValue(name); !method.empty()) return method;
  }
  return {};
}

void TVxRequestHeaderCollection::SetMethodOverride(std::string_view method) {
  SetValue(kMethodOverrides[0], method);
}

TVxRanges& TVxRequestHeaderCollection::GetRanges() {
  if (const std::string text = GetRange(); ranges_.Text() != text) ranges_.SetText(text);
  return ranges_;
}

TDateTime TVxRequestHeaderCollection::GetLastModified() const {
  return GetValue(kIfModifiedSince).empty() ? TVxGeneralHeaderCollection::GetLastModified()
                                            : GetDateValue(kIfModifiedSince);
}

TVxResponseHeaderCollection::TVxResponseHeaderCollection() { Add(Server, "Wardenlocker/11.0.1"); }

TVxHeaderList& TVxResponseHeaderCollection::Mirror(const char* name, TVxHeaderList& list) {
  list.OnChange = nullptr;
  list.SetNameValueText(GetValue(name));
  list.OnChange = [this, name, &list](TStrValueStringList&) {
    SetValue(name, list.GetNameValueText());
  };
  return list;
}

}  // namespace tazmir
