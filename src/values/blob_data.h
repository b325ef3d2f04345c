#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/shared_object.h"

namespace tazmir {

// The bytes of one large value, kept in pieces so that appending never moves what is there.
//
// To its users it is one byte array; where the pieces end shows only through Pieces(). No piece is
// empty. Several blobs may share one of these. Not thread-safe.
class TCRBlobData final : public TSharedObject {
 public:
  [[nodiscard]] size_t GetSize() const { return size_; }
  [[nodiscard]] bool IsEmpty() const { return size_ == 0; }
  // A value is null from its creation or Clear() until a Write(), even one of no bytes.
  [[nodiscard]] bool IsNull() const { return is_null_ && IsEmpty(); }

  // Copies as much as there is from `position` on and as fits, and returns how much that was.
  size_t Read(size_t position, ByteSpan dest) const;

  // Overwrites and extends. A position past the end is taken as the end.
  void Write(size_t position, ByteView source);

  // Makes `source`, which may lie in this value, the whole value.
  void Replace(ByteView source);

  // Cuts the value, or extends it with zeros.
  void SetSize(size_t size);
  // Only cuts.
  void Truncate(size_t size);
  void Clear();

  // The whole value as a std::string, a std::u16string or TBytes. An odd last byte is taken as a
  // unit of its own.
  template <class Units>
  [[nodiscard]] Units As() const {
    constexpr size_t kUnit = sizeof(typename Units::value_type);
    Units units((size_ + kUnit - 1) / kUnit, 0);
    Read(0, {reinterpret_cast<uint8_t*>(units.data()), size_});
    return units;
  }

  // A null value with the same piece sizes, and a copy of this one in a single piece.
  [[nodiscard]] Ref<TCRBlobData> CreateEmpty() const;
  [[nodiscard]] Ref<TCRBlobData> CreateCopy() const;

  // Any change invalidates these views.
  [[nodiscard]] std::span<const TBytes> Pieces() const { return pieces_; }
  [[nodiscard]] ByteView FirstPiece() const { return IsEmpty() ? ByteView() : pieces_.front(); }

  // Take over and give up a piece without copying it.
  void AppendPiece(TBytes piece);
  TBytes DeletePiece(size_t index);

  // Gives back the spare capacity of the pieces.
  void CompressPieces();

  // From the first piece below `min_piece_size` that is not the last, packs the bytes into as few
  // pieces as hold that size, or the room that a piece already had; 0 leaves just one.
  void Defrag(size_t min_piece_size = 0);

  // LF to CR LF and back, in 8-bit and in UTF-16 text.
  void AddCR();
  void RemoveCR();
  void AddCRUnicode();
  void RemoveCRUnicode();

  // The bytes that UTF-16 content takes as UTF-8, and that UTF-8 content takes as UTF-16.
  [[nodiscard]] size_t GetSizeAnsi() const;
  [[nodiscard]] size_t GetSizeUni() const;

  [[nodiscard]] static size_t TranslatePositionToUni(size_t position) { return position * 2; }
  [[nodiscard]] static size_t TranslatePositionToAnsi(size_t position) { return position / 2; }

  // How much a stream transfer moves at a time.
  [[nodiscard]] size_t GetPieceSize() const { return piece_size_; }
  void SetPieceSize(size_t size);

  // The largest piece that a write makes.
  [[nodiscard]] size_t GetMaxPieceSize() const { return std::max(piece_size_, max_piece_size_); }
  void SetMaxPieceSize(size_t size) { max_piece_size_ = size; }

 private:
  void AppendBytes(ByteView source);
  void ReplaceText(ByteView text);

  std::vector<TBytes> pieces_;
  size_t size_ = 0;
  size_t piece_size_ = 65'502;
  size_t max_piece_size_ = 1'114'078;
  bool is_null_ = true;
};

}  // namespace tazmir
