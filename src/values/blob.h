#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/shared_object.h"
#include "values/blob_data.h"

namespace tazmir {

class TStream;

// A large value: bytes, UTF-8 text, or UTF-16 text when IsUnicode().
//
// It starts null. An empty value is not null; only Clear() makes it null again. In cached mode the
// first change keeps the earlier value until Commit() or Cancel(). Positions and sizes count bytes.
// Not thread-safe.
class TBlob final : public TSharedObject {
 public:
  explicit TBlob(bool is_unicode = false) : is_unicode_(is_unicode) {}

  [[nodiscard]] bool IsNull() const { return GetData().IsNull(); }
  [[nodiscard]] bool IsEmpty() const { return GetData().IsEmpty(); }
  [[nodiscard]] size_t GetSize() const { return GetData().GetSize(); }

  // Changing the kind converts the text that is there.
  [[nodiscard]] bool IsUnicode() const { return is_unicode_; }
  void SetIsUnicode(bool value);

  // Copies as much as there is from `position` on and as fits, and returns how much that was.
  size_t Read(size_t position, ByteSpan dest) const { return GetData().Read(position, dest); }
  // Overwrites and extends. A position past the end is taken as the end.
  void Write(size_t position, ByteView source) { DataToChange().Write(position, source); }
  void Truncate(size_t size) { DataToChange().Truncate(size); }
  // Cuts, or extends with zeros. It makes no rollback copy.
  void SetSize(size_t size) { GetData().SetSize(size); }
  void Clear();

  // The whole value. Text is converted from and to the blob's kind; bytes never are.
  [[nodiscard]] std::string GetAsString() const;
  [[nodiscard]] std::u16string GetAsWideString() const;
  [[nodiscard]] TBytes GetAsBytes() const { return GetData().As<TBytes>(); }
  void SetAsString(std::string_view text);
  void SetAsWideString(std::u16string_view text);
  void SetAsBytes(ByteView bytes) { DataToReplace().Replace(bytes); }

  // Copies the bytes, the kind and the null state.
  void Assign(const TBlob& source);

  // Transfer the whole value. An empty stream gives null, and one of 4 GiB or more raises.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& file_name);
  void SaveToFile(const std::string& file_name) const;

  // LF to CR LF and back.
  void AddCR();
  void RemoveCR();

  // A UTF-16 blob as seen by a reader of 8-bit text.
  [[nodiscard]] size_t GetSizeAnsi() const;
  [[nodiscard]] size_t TranslatePositionToUni(size_t position) const;
  // An 8-bit blob as seen by a reader of UTF-16.
  [[nodiscard]] size_t GetSizeUni() const;
  [[nodiscard]] size_t TranslatePositionToAnsi(size_t position) const;

  // There is no way out of cached mode.
  [[nodiscard]] bool Cached() const { return cached_; }
  void SetCached() { cached_ = true; }

  // Makes the present value the one that Cancel() returns to. Raises outside cached mode.
  void EnableRollback();
  // Whether there is a rollback copy, that is, a change to commit or cancel.
  [[nodiscard]] bool RollbackEnabled() const { return static_cast<bool>(rollback_); }
  void Commit();
  void Cancel();

  // While on, the blob shows its rollback copy. Without a copy it cannot be switched on.
  [[nodiscard]] bool GetUseRollback() const { return use_rollback_; }
  void SetUseRollback(bool value) { use_rollback_ = value && rollback_; }

  // A null blob of the same kind.
  [[nodiscard]] Ref<TBlob> CreateEmpty() const { return MakeRef<TBlob>(is_unicode_); }

  // A blob of the same kind that shares the rollback copy (or, without one, the value), or shares
  // the value, or is null. Blobs that share see each other's changes until one of them makes a
  // rollback copy.
  [[nodiscard]] Ref<TBlob> Clone(bool from_rollback, bool clone_data) const;

  // The storage of the value shown, with the operations on its pieces.
  [[nodiscard]] TCRBlobData& GetData() const { return use_rollback_ ? *rollback_ : *data_; }
  void SetData(TCRBlobData& data);
  void SetDataFrom(const TBlob& source) { SetData(source.GetData()); }

  // After Defrag(), the first piece is the whole value.
  [[nodiscard]] ByteView FirstPiece() const { return GetData().FirstPiece(); }
  void Defrag(size_t min_piece_size = 0) { GetData().Defrag(min_piece_size); }
  void Compress() { GetData().CompressPieces(); }

 private:
  [[nodiscard]] bool RollbackIsDue() const { return cached_ && !rollback_; }

  // Both keep the rollback copy when it is due; the second does not copy the old bytes for nothing.
  TCRBlobData& DataToChange();
  TCRBlobData& DataToReplace();

  Ref<TCRBlobData> data_ = MakeRef<TCRBlobData>();
  Ref<TCRBlobData> rollback_;
  bool is_unicode_;
  bool cached_ = false;
  bool use_rollback_ = false;
};

// The blob that record sets create for their fields.
using TCompressedBlob = TBlob;

}  // namespace tazmir
