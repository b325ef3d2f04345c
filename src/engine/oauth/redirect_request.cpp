#include "engine/oauth/redirect_request.h"

namespace tazmir {
namespace {

constexpr std::string_view kGet = "GET ";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

}  // namespace

bool IsGetRequestLine(ByteView data) { return AsText(data).starts_with(kGet); }

size_t FindHeaderEnd(ByteView data) { return AsText(data).find(kHeadEnd); }

std::string ParseRequestTarget(std::string_view request) {
  const std::string_view line = request.substr(0, request.find_first_of("\r\n"));
  const size_t target_start = line.find(' ');
  if (target_start == line.npos) return {};
  std::string_view target = line.substr(target_start + 1);
  target = target.substr(0, target.find(' '));
  target = target.substr(0, target.find('#'));
  const size_t mark = target.find('?');
  return mark == target.npos ? std::string() : std::string(target.substr(mark + 1));
}

std::string ResponsePage(std::string_view url, bool immediate) {
  const std::string_view delay = immediate ? "0" : "10";
  const std::string_view body = immediate ? "" : "Please return to the application.";
  return "HTTP/1.1 200 OK\r\n\r\n<html><head><meta http-equiv='refresh' content='" +
         std::string(delay) + ";url=" + std::string(url) + "'></head><body>" + std::string(body) +
         "</body></html>";
}

}  // namespace tazmir
