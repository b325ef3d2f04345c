// The textual armour around DER (RFC 7468).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/secure_bytes.h"

namespace tazmir {

// Views of the text that the block was found in.
struct TPemBlock {
  std::string_view label;  // Such as "CERTIFICATE".
  std::string_view body;

  [[nodiscard]] bool HasLabel(std::initializer_list<std::string_view> labels) const;

  // Whether a "Proc-Type" header says so.
  [[nodiscard]] bool IsEncrypted() const;

  // Raises seWrongDataFormat unless the body is Base64 and white space.
  [[nodiscard]] TSecureBytes Decode() const;
};

// Walks the blocks of a text, passing over whatever surrounds them and over blocks without an end.
class TPemReader {
 public:
  explicit TPemReader(ByteView text) : rest_(AsText(text)) {}

  std::optional<TPemBlock> Next();

  // The next block with one of the labels.
  std::optional<TPemBlock> Next(std::initializer_list<std::string_view> labels);

 private:
  std::string_view rest_;
};

// Whether `data` is one SEQUENCE and nothing else. Such data must never be searched for PEM: its
// author could have put a block of their choice into one of its fields.
[[nodiscard]] bool IsDer(ByteView data);

[[nodiscard]] std::string PemEncode(std::string_view label, ByteView der);

}  // namespace tazmir
