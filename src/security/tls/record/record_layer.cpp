/*
 * Cuts outgoing data into records and takes incoming ones apart, one per call of ReadRecord. Each
 * direction is plain until its cipher is set, and setting one starts a new protector with its
 * sequence number at zero. What is sent gathers in output_ until TakeOutput hands it over.
 */
#include "security/tls/record/record_layer.h"

#include <algorithm>

#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TVxAlertDescription;
using enum TVxContentType;
using enum TVxErrorCode;
using enum TVxSSLProtocol;

[[noreturn]] void RaiseOverflow() { RaiseAlert(adRecordOverflow, seInvalidMessageLength); }

}  // namespace

void TRecordLayer::SetWriteCipher(TCipherSuite::Direction keys) {
  writer_ = TRecordProtector::Create(protocol_, std::move(keys));
}

void TRecordLayer::SetReadCipher(TCipherSuite::Direction keys) {
  reader_ = TRecordProtector::Create(protocol_, std::move(keys));
}

void TRecordLayer::SetPeerRecordSizeLimit(size_t limit) {
  // TLS 1.3 counts the inner content type.
  send_limit_ = std::min(kMaxFragmentLength, protocol_ == spTls13 ? limit - 1 : limit);
  receive_limit_ = kMaxFragmentLength;
}

bool TRecordLayer::IsAlwaysPlain(TVxContentType type) const {
  return protocol_ == spTls13 && type == ctChangeCipherSpec;
}

void TRecordLayer::SplitAndSend(TVxContentType type, ByteView data) {
  // Runs at least once, so empty data still makes a record. With a limit of 16384, 40000 bytes
  // become 16384, 16384 and 7232.
  do {
    const ByteView fragment = data.first(std::min(data.size(), send_limit_));
    data = data.subspan(fragment.size());
    if (writer_ && !IsAlwaysPlain(type)) {
      writer_->Protect({type, fragment}, output_);
    } else {
      const uint16_t version = TVxSSLVersionHelper::VersionFromProtocol(protocol_);
      Append(output_, TRecordHeader{type, version, fragment.size()}.Bytes());
      Append(output_, fragment);
    }
  } while (!data.empty());
}

void TRecordLayer::SendAlert(TVxAlertLevel level, TVxAlertDescription alert) {
  SplitAndSend(ctAlert, std::array{ToUnderlying(level), ToUnderlying(alert)});
}

void TRecordLayer::TakeOutput(TBytes& output) {
  output.clear();
  // The caller's emptied buffer becomes the next output_, so its memory can be used again.
  output.swap(output_);
}

size_t TRecordLayer::MaxExpansion() const {
  if (!reader_) return 2048;
  return protocol_ == spTls13 ? 256 : 1024;
}

std::optional<TRecord> TRecordLayer::ReadRecord(TRecordMessage& input) {
  const ByteSpan unread = input.Unread();
  if (unread.size() < kRecordHeaderSize) return std::nullopt;

  // Both are judged at once, so that a peer that speaks another protocol is not waited for.
  const TRecordHeader header = TRecordHeader::Read(unread);
  if (header.length > receive_limit_ + MaxExpansion()) RaiseOverflow();
  if (header.type == ctUnknown) RaiseAlert(adUnexpectedMessage, seUnknownMessageType);

  if (unread.size() < kRecordHeaderSize + header.length) return std::nullopt;
  const ByteSpan bytes = unread.first(kRecordHeaderSize + header.length);
  // This only moves an offset. The record stays readable until `input` next makes room.
  input.Consume(bytes.size());

  TRecord record{header.type, bytes.subspan(kRecordHeaderSize)};
  if (reader_ && !IsAlwaysPlain(header.type) &&
      !(plain_alerts_allowed_ && header.type == ctAlert)) {
    record = reader_->Unprotect(bytes);
    // Reached only if the record proved authentic. The peer then has its keys, and plain alerts
    // are no longer taken.
    plain_alerts_allowed_ = false;
  }
  // The first check allowed for the expansion by encryption; this one holds the content itself to
  // the limit.
  if (record.fragment.size() > receive_limit_) RaiseOverflow();
  return record;
}

}  // namespace tazmir
