#include "security/transport/tunnel/tunnel_script.h"

#include <algorithm>
#include <limits>
#include <random>

#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "security/base/text_utils.h"
#include "security/transport/http_exception.h"

namespace tazmir {
namespace {

constexpr std::string_view kSuccessFlag = "OK:";
constexpr std::string_view kErrorFlag = "ER:";
constexpr size_t kMaxErrorText = 1024;
constexpr size_t kMaxConnectAnswer = 64;

std::string NewTunnelIdentifier() {
  std::random_device source("/dev/urandom");
  std::uniform_int_distribution<int> number(0, 999'999);
  return Format("%d_%d", number(source), number(source));
}

int TakeNumberLine(std::string_view& text) {
  const size_t end = text.find('\n', 1);
  const auto number =
      end == std::string_view::npos ? std::nullopt : TryStrToInt(Trim(text.substr(0, end)));
  if (!number) throw HttpException("Invalid HTTP script response on connection");
  text.remove_prefix(end + 1);
  return *number;
}

}  // namespace

TTunnelAddresses::TTunnelAddresses(std::string_view script_url, std::string_view hostname, int port)
    : script_url_(Trim(script_url)),
      target_query_(Format("&s=%s&p=%d&id=%s", UrlEncode(hostname), port, NewTunnelIdentifier())) {
  if (!script_url_.ends_with('/') && !script_url_.ends_with(".php")) script_url_ += '/';
}

std::string TTunnelAddresses::For(TTunnelAction action, int tunnel_port) const {
  const bool connect = action == TTunnelAction::kConnect;
  const bool names_target = connect || action == TTunnelAction::kCheck;
  return Format("%s?a=%s%s&port=%d", script_url_, std::string(1, static_cast<char>(action)),
                names_target ? target_query_ : "", connect ? 0 : tunnel_port);
}

bool HasSuccessFlag(ByteView answer) {
  if (answer.size() < kSuccessFlag.size()) {
    throw HttpException("Invalid script response. Failed to read success flag");
  }
  return AsText(answer).starts_with(kSuccessFlag);
}

ByteView CheckScriptResponse(ByteView answer) {
  if (HasSuccessFlag(answer)) return answer.subspan(kSuccessFlag.size());

  const std::string_view text = CutText(AsText(answer), kErrorFlag.size() + kMaxErrorText);
  if (!text.starts_with(kErrorFlag)) {
    throw HttpException(Format("HTTP script unknown error: %s", text));
  }
  const std::string_view reason = text.substr(kErrorFlag.size());
  throw HttpException(std::string(reason.empty() ? "HTTP script reported error" : reason));
}

TConnectAnswer ParseConnectAnswer(ByteView payload, int receive_timeout) {
  std::string_view text = AsText(payload).substr(0, kMaxConnectAnswer);
  const int port = TakeNumberLine(text);
  const int64_t patience = TakeNumberLine(text);

  const int64_t margin = receive_timeout > 0 ? receive_timeout : 7;
  const int64_t seconds = patience > 2 * margin ? patience - margin : patience / 2;
  const int64_t interval =
      std::clamp<int64_t>(seconds * 1000, 1000, std::numeric_limits<int32_t>::max());
  return {port, std::chrono::milliseconds(interval)};
}

}  // namespace tazmir
