#include "dataaccess/recordset/field_decryptor.h"

#include <algorithm>

#include "dataaccess/sql/sql_info.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "values/blob.h"

namespace tazmir {
namespace {

using enum TCRDecryptedDataType;

uint8_t& FlagByte(const TRecordLayout& layout, const TCRFieldDesc& field, TRecordView record) {
  return record.data()[layout.PrivateOffset() + field.DecryptedFlagBit / 8];
}

uint8_t FlagMask(const TCRFieldDesc& field) {
  return static_cast<uint8_t>(1 << field.DecryptedFlagBit % 8);
}

TDecryptedValue Decrypt(const TCRFieldDesc& field, ByteSpan value, TDataType kind) {
  if (value.empty()) return {};
  const TDecryptedValue clear = field.DecryptMethod(value, kind);
  TAZMIR_CHECK(clear.Size <= value.size());
  return clear;
}

TDecryptedValue DecryptBlob(const TCRFieldDesc& field, TBlob& blob) {
  const TDataType text_kind = blob.IsUnicode() ? dtWideMemo : dtMemo;
  TBytes value = blob.GetAsBytes();
  const TDecryptedValue clear =
      Decrypt(field, value, field.DataType() == dtBlob ? dtBlob : text_kind);
  if (clear.Outcome == ddtNonEncrypted) return clear;

  // Past the blob, so that it keeps no rollback copy of the encrypted bytes.
  if (clear.Outcome == ddtError && clear.Size == 0) {
    blob.GetData().Clear();
  } else {
    blob.GetData().Replace(ByteView(value).first(clear.Size));
  }
  return clear;
}

TDecryptedValue DecryptInPlace(const TCRFieldDesc& field, const TFieldSlot& slot) {
  const bool is_text = IsStringType(slot.DataType);
  const size_t unit = IsWideStringType(slot.DataType) ? sizeof(char16_t) : 1;
  uint8_t* content = IsHeapType(slot.DataType) ? LoadUnaligned<uint8_t*>(slot.Data) : slot.Data;
  const TDecryptedValue clear = Decrypt(field, {content, slot.Value().Length * unit},
                                        is_text ? InPlaceType(slot.DataType) : dtBytes);
  if (clear.Outcome == ddtNonEncrypted) return clear;

  const size_t length = clear.Size / unit;
  StoreUnaligned(slot.LenBuf, static_cast<TValueLen>(length));
  if (is_text) std::fill_n(content + length * unit, unit, 0);
  return clear;
}

}  // namespace

bool TFieldDecryptor::IsEncryptedField(std::string_view name, const TSQLInfo& sql_info) const {
  if (!Encryptor) return false;
  const std::string wanted = UnicodeUpperCase(name);
  return std::ranges::any_of(
      sql_info.SplitNames(EncryptedFields, /*normalize=*/true),
      [&](const std::string& listed) { return UnicodeUpperCase(listed) == wanted; });
}

void TFieldDecryptor::MarkFields(const TFieldDescs& fields, const TSQLInfo& sql_info) const {
  int count = 0;
  for (TFieldDesc* desc : fields) {
    if (!IsEncryptedField(desc->Name, sql_info) && !IsEncryptedField(desc->ActualName, sql_info)) {
      continue;
    }
    TCRFieldDesc& field = AsCRField(*desc);
    if (!field.IsStored() || !IsVarLengthDataType(field.DataType())) {
      throw Exception(Format("Data type can't be encrypted: %s", GetDataTypeName(field)));
    }
    field.EncryptMethod = std::bind_front(&IValueEncryptor::EncryptValue, Encryptor);
    field.DecryptMethod = std::bind_front(&IValueEncryptor::DecryptValue, Encryptor);
    field.DecryptedFlagBit = count++;
  }
}

size_t TFieldDecryptor::FlagsSize(const TFieldDescs& fields) {
  const size_t count = std::ranges::count_if(
      fields, [](const TFieldDesc* field) { return AsCRField(*field).DecryptedFlagBit >= 0; });
  return (count + 7) / 8;
}

bool TFieldDecryptor::GetDecryptedFlag(const TRecordLayout& layout, const TCRFieldDesc& field,
                                       TRecordView record) {
  return field.DecryptedFlagBit >= 0 && (FlagByte(layout, field, record) & FlagMask(field)) != 0;
}

void TFieldDecryptor::SetDecryptedFlag(const TRecordLayout& layout, const TCRFieldDesc& field,
                                       TRecordView record, bool value) {
  if (field.DecryptedFlagBit < 0) return;
  uint8_t& flags = FlagByte(layout, field, record);
  flags = static_cast<uint8_t>(value ? flags | FlagMask(field) : flags & ~FlagMask(field));
}

void TFieldDecryptor::DecryptField(const TRecordLayout& layout, const TCRFieldDesc& field,
                                   TRecordView record) {
  SetDecryptedFlag(layout, field, record, false);
  if (record.IsNull(field)) return;
  const TDecryptedValue clear = field.IsBlob()
                                    ? DecryptBlob(field, *record.Value(field).Object<TBlob>())
                                    : DecryptInPlace(field, record.Slot(field));
  if (clear.Outcome == ddtError && clear.Size == 0) record.SetNull(field, true);
  SetDecryptedFlag(layout, field, record, clear.Outcome == ddtDecrypted);
}

}  // namespace tazmir
