// Header lists that know the common headers. One that is plain text has a constant for its name:
//
//   headers.SetValue(headers.UserAgent, "name/1.0");
//
// Dates are in local time, and 0 when absent; numbers are -1 when absent.
#pragma once

#include "runtime/date_time.h"
#include "security/http/headers/header_list.h"
#include "security/http/headers/ranges.h"

namespace tazmir {

class TVxGeneralHeaderCollection : public TVxHeaderList {
 public:
  static constexpr std::string_view Allow = "Allow";
  static constexpr std::string_view CacheControl = "Cache-control";
  static constexpr std::string_view Connection = "Connection";
  static constexpr std::string_view ContentDisposition = "Content-Disposition";
  static constexpr std::string_view ContentEncoding = "Content-Encoding";
  static constexpr std::string_view ContentLanguage = "Content-Language";
  static constexpr std::string_view ContentRange = "Content-Range";
  static constexpr std::string_view ContentVersion = "Content-Version";
  static constexpr std::string_view ETag = "ETag";
  static constexpr std::string_view Expect = "Expect";
  static constexpr std::string_view Pragma = "Pragma";
  static constexpr std::string_view ProxyConnection = "Proxy-Connection";
  static constexpr std::string_view TransferEncoding = "Transfer-Encoding";
  static constexpr std::string_view Upgrade = "Upgrade";

  [[nodiscard]] int64_t GetContentLength() const;
  void SetContentLength(int64_t length);

  // A text type always has a character set: without one it gets its default. That of a quoted
  // parameter is read with its quotes.
  [[nodiscard]] std::string GetContentType() const;
  void SetContentType(std::string_view type);
  [[nodiscard]] std::string GetCharset() const;
  void SetCharset(std::string_view charset);

  // The parts may be written in any order; each is remembered until the header can hold it.
  [[nodiscard]] TVxContentRange GetContentRangeParts() const {
    return TVxContentRange::FromText(GetValue(ContentRange));
  }
  void SetContentRangeFirst(int64_t first) { MergeContentRange({.Range = {.FirstPos = first}}); }
  void SetContentRangeLast(int64_t last) { MergeContentRange({.Range = {.LastPos = last}}); }
  void SetContentRangeInstanceLength(int64_t length) {
    MergeContentRange({.InstanceLength = length});
  }
  void SetContentRangeUnits(std::string_view units) {
    MergeContentRange({.Units = std::string(units)});
  }

  [[nodiscard]] TDateTime GetDate() const { return GetDateValue("Date"); }
  void SetDate(TDateTime value) { SetDateValue("Date", value); }
  [[nodiscard]] virtual TDateTime GetLastModified() const { return GetDateValue("Last-Modified"); }
  virtual void SetLastModified(TDateTime value) { SetDateValue("Last-Modified", value); }

  // The header may also be a number of seconds from now.
  [[nodiscard]] TDateTime GetExpires() const;
  void SetExpires(TDateTime value) { SetDateValue("Expires", value); }

 protected:
  [[nodiscard]] TDateTime GetDateValue(std::string_view name) const;
  void SetDateValue(std::string_view name, TDateTime value);

 private:
  void MergeContentRange(const TVxContentRange& written);

  TVxContentRange unwritten_range_;
};

class TVxRequestHeaderCollection final : public TVxGeneralHeaderCollection {
 public:
  static constexpr std::string_view Accept = "Accept";
  static constexpr std::string_view AcceptCharset = "Accept-Charset";
  static constexpr std::string_view AcceptEncoding = "Accept-Encoding";
  static constexpr std::string_view AcceptLanguage = "Accept-Language";
  static constexpr std::string_view Authorization = "Authorization";
  static constexpr std::string_view From = "From";
  static constexpr std::string_view Host = "Host";
  static constexpr std::string_view Referer = "Referer";
  static constexpr std::string_view UserAgent = "User-Agent";

  [[nodiscard]] std::string GetMethodOverride() const;
  void SetMethodOverride(std::string_view method);

  // Two views of one header; a change to the ranges rewrites it.
  [[nodiscard]] std::string GetRange() const { return GetValue(kRange); }
  void SetRange(std::string_view text) { ranges_.SetText(text); }
  [[nodiscard]] TVxRanges& GetRanges();
  void SetRanges(const TVxRanges& ranges) { ranges_.SetItems(ranges.Items()); }

  // In a request this is If-Modified-Since, though Last-Modified is read in its absence.
  [[nodiscard]] TDateTime GetLastModified() const override;
  void SetLastModified(TDateTime value) override { SetDateValue(kIfModifiedSince, value); }

 private:
  static constexpr std::string_view kRange = "Range";
  static constexpr std::string_view kIfModifiedSince = "If-Modified-Since";

  TVxRanges ranges_{[this](std::string_view text) { SetValue(kRange, text); }};
};

class TVxResponseHeaderCollection final : public TVxGeneralHeaderCollection {
 public:
  static constexpr std::string_view AcceptPatch = "Accept-Patch";
  static constexpr std::string_view AcceptRanges = "Accept-Ranges";
  static constexpr std::string_view Location = "Location";
  static constexpr std::string_view Server = "Server";

  TVxResponseHeaderCollection();
  TVxResponseHeaderCollection(const TVxResponseHeaderCollection&) = delete;
  TVxResponseHeaderCollection& operator=(const TVxResponseHeaderCollection&) = delete;

  // The header's "name=value" lines as a list. Changing or assigning the list rewrites the header.
  [[nodiscard]] TVxHeaderList& ProxyAuthenticate() {
    return Mirror("Proxy-Authenticate", proxy_authenticate_);
  }
  [[nodiscard]] TVxHeaderList& WWWAuthenticate() {
    return Mirror("WWW-Authenticate", www_authenticate_);
  }

 private:
  TVxHeaderList& Mirror(const char* name, TVxHeaderList& list);

  TVxHeaderList proxy_authenticate_;
  TVxHeaderList www_authenticate_;
};

}  // namespace tazmir
