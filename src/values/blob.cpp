#include "values/blob.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/file_stream.h"
#include "runtime/stream.h"
#include "runtime/utf.h"

namespace tazmir {

void TBlob::SetIsUnicode(bool value) {
  if (value == is_unicode_) return;
  const bool has_text = !IsEmpty();
  const std::string text = GetAsString();
  is_unicode_ = value;
  if (has_text) SetAsString(text);
}

void TBlob::Clear() {
  if (!IsNull()) DataToReplace().Clear();
}

std::string TBlob::GetAsString() const {
  return is_unicode_ ? ToUtf8(GetAsWideString()) : GetData().As<std::string>();
}

std::u16string TBlob::GetAsWideString() const {
  return is_unicode_ ? GetData().As<std::u16string>() : ToUtf16(GetAsString());
}

void TBlob::SetAsString(std::string_view text) {
  SetAsBytes(is_unicode_ ? AsBytes(ToUtf16(text)) : AsBytes(text));
}

void TBlob::SetAsWideString(std::u16string_view text) {
  SetAsBytes(is_unicode_ ? AsBytes(text) : AsBytes(ToUtf8(text)));
}

void TBlob::Assign(const TBlob& source) {
  if (source.IsNull()) {
    Clear();
  } else {
    SetAsBytes(source.GetAsBytes());
  }
  is_unicode_ = source.is_unicode_;
}

void TBlob::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size();
  if (size > UINT32_MAX) throw EStreamError("Stream is too large for a BLOB");
  Clear();
  if (size <= 0) return;

  stream.SetPosition(0);
  auto remaining = static_cast<size_t>(size);
  TBytes buffer(std::min(GetData().GetPieceSize(), remaining));
  while (remaining > 0) {
    const size_t count = stream.Read(ByteSpan(buffer).first(std::min(buffer.size(), remaining)));
    if (count == 0) break;
    Write(GetSize(), ByteView(buffer).first(count));
    remaining -= count;
  }
}

void TBlob::SaveToStream(TStream& stream) const {
  stream.SetSize(0);
  stream.SetPosition(0);
  for (const TBytes& piece : GetData().Pieces()) stream.WriteBuffer(piece);
}

void TBlob::LoadFromFile(const std::string& file_name) {
  TFileStream file(file_name, TFileMode::fmOpenRead);
  LoadFromStream(file);
}

void TBlob::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, TFileMode::fmCreate);
  SaveToStream(file);
}

void TBlob::AddCR() {
  TCRBlobData& data = DataToChange();
  is_unicode_ ? data.AddCRUnicode() : data.AddCR();
}

void TBlob::RemoveCR() {
  TCRBlobData& data = DataToChange();
  is_unicode_ ? data.RemoveCRUnicode() : data.RemoveCR();
}

size_t TBlob::GetSizeAnsi() const {
  TAZMIR_CHECK(is_unicode_);
  return GetData().GetSizeAnsi();
}

size_t TBlob::TranslatePositionToUni(size_t position) const {
  TAZMIR_CHECK(is_unicode_);
  return TCRBlobData::TranslatePositionToUni(position);
}

size_t TBlob::GetSizeUni() const {
  TAZMIR_CHECK(!is_unicode_);
  return GetData().GetSizeUni();
}

size_t TBlob::TranslatePositionToAnsi(size_t position) const {
  TAZMIR_CHECK(!is_unicode_);
  return TCRBlobData::TranslatePositionToAnsi(position);
}

void TBlob::EnableRollback() {
  if (!cached_) throw Exception("Blob must be in cached mode");
  rollback_ = std::exchange(data_, data_->CreateCopy());
}

void TBlob::Commit() {
  use_rollback_ = false;
  rollback_ = nullptr;
}

void TBlob::Cancel() {
  use_rollback_ = false;
  if (rollback_) data_ = std::exchange(rollback_, nullptr);
}

Ref<TBlob> TBlob::Clone(bool from_rollback, bool clone_data) const {
  Ref<TBlob> clone = CreateEmpty();
  if (from_rollback && rollback_) {
    clone->SetData(*rollback_);
  } else if (from_rollback || clone_data) {
    clone->SetDataFrom(*this);
  }
  return clone;
}

void TBlob::SetData(TCRBlobData& data) {
  if (&data == &GetData()) return;
  TAZMIR_CHECK(!use_rollback_);
  data_ = Ref<TCRBlobData>::Retain(&data);
}

TCRBlobData& TBlob::DataToChange() {
  if (RollbackIsDue()) EnableRollback();
  return GetData();
}

TCRBlobData& TBlob::DataToReplace() {
  if (RollbackIsDue()) rollback_ = std::exchange(data_, data_->CreateEmpty());
  return GetData();
}

}  // namespace tazmir
