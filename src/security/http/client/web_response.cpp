/*
 * Serves a response from a leased connection. Construction reads the head through reader_. After
 * that the body is drawn by Read, which the whole-body methods reach through ReadBlocks, so that
 * progress and cancellation apply to them too. SkipContent goes to the reader directly and reports
 * nothing. The destructor finishes the body and settles what becomes of a pooled connection.
 */
#include "security/http/client/web_response.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/errors.h"
#include "foundation/time/http_date.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/stream.h"
#include "security/http/text/http_parser.h"
#include "security/transport/socket_exception.h"

namespace tazmir {
namespace {

constexpr size_t kBlockSize = 32768;

std::shared_ptr<TVxSecureConnection> DrainedConnection(const TConnectionLease& lease) {
  auto connection = lease.Connection();
  if (!connection) throw SocketException::Aborted();
  // Leftovers of an earlier exchange would be read as the start of this status line.
  connection->ClearReadBuffer();
  return connection;
}

}  // namespace

// Members are initialised in the order of their declaration, and connection_ must come before
// is_secure_ and reader_, which use it. If reading the head throws, the destructor does not run
// and the lease is left to its other holders.
TVxHttpWebResponse::TVxHttpWebResponse(std::shared_ptr<TConnectionLease> lease,
                                       std::string_view method, std::string uri,
                                       const TVxCancellationToken* token)
    : lease_(std::move(lease)),
      connection_(DrainedConnection(*lease_)),
      uri_(std::move(uri)),
      is_secure_(connection_->GetIsSecure()),
      reader_(*connection_, method, token) {}

TVxHttpWebResponse::~TVxHttpWebResponse() {
  // Null after Abort or TakeConnection: the rest of the body is then not read.
  if (!lease_->Connection()) return;
  try {
    SkipContent();
  } catch (const std::exception&) {
    // The connection is then not reusable, which is all that still matters.
  }
  // One that is not pooled stays with the request, which may yet ask for its TLS session.
  if (!lease_->IsPooled()) return;
  // A body that runs until the close leaves nothing to reuse, so its connection is closed.
  reader_.IsChannelReusable() ? lease_->ReturnToPool() : lease_->Close();
}

std::string TVxHttpWebResponse::GetResponseHeader(std::string_view name) const {
  if (auto value = Headers().TryGetValue(name)) return *std::move(value);
  throw Exception(Format("\"%s\" header field is not found", name));
}

std::string TVxHttpWebResponse::GetContentEncoding() const {
  return Headers().GetValue("Content-Encoding");
}

TDateTime TVxHttpWebResponse::GetLastModified() const {
  return HttpDateToDateTime(Headers().GetValue("Last-Modified"));
}

int TVxHttpWebResponse::RetryAfter() const {
  // The field may also hold a date, which is no number and gives 0.
  return TryStrToInt(Headers().GetValue("Retry-After")).value_or(0);
}

std::vector<std::string> TVxHttpWebResponse::Cookies() const {
  return TVxHttpParser::ParseTokens(Headers().GetValue("Set-Cookie"), ';');
}

size_t TVxHttpWebResponse::Read(ByteSpan buffer) {
  const size_t count = reader_.Read(buffer);
  if (count > 0 && OnReadProgress) {
    bool cancel = false;
    OnReadProgress(*this, ContentLength(), reader_.Position(), cancel);
    if (cancel) {
      Abort();  // Or the destructor would fetch what the caller has just refused.
      throw OperationCanceledException("Data reading canceled");
    }
  }
  return count;
}

template <class Sink>
void TVxHttpWebResponse::ReadBlocks(Sink sink, size_t limit) {
  TBytes block(std::min(kBlockSize, limit));
  while (limit > 0) {
    // With a limit of 40000 the first read asks for 32768 bytes, and later ones for no more than
    // what remains of the limit.
    const size_t count = Read(ByteSpan(block).first(std::min(block.size(), limit)));
    if (count == 0) return;
    sink(ByteView(block).first(count));
    limit -= count;
  }
}

TBytes TVxHttpWebResponse::ReadAsBytes() {
  TBytes body;
  ReadBlocks([&body](ByteView block) { Append(body, block); });
  return body;
}

std::string TVxHttpWebResponse::ReadAsString() { return ReadAsString(SIZE_MAX); }

std::string TVxHttpWebResponse::ReadAsString(size_t limit) {
  std::string body;
  ReadBlocks([&body](ByteView block) { body += AsText(block); }, limit);
  return body;
}

int64_t TVxHttpWebResponse::ReadToStream(TStream& stream) {
  // Bytes read earlier do not count: from position 100 to 250 the result is 150.
  const int64_t start = reader_.Position();
  ReadBlocks([&stream](ByteView block) { stream.WriteBuffer(block); });
  return reader_.Position() - start;
}

}  // namespace tazmir
