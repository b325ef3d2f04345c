#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/record/record_fields.h"
#include "dataaccess/recordset/cr_field_desc.h"

namespace tazmir {

// Decrypts chosen fields of fetched records, and keeps a bit in each record for each such field
// that tells whether its value was decrypted. The bits open the record's private bytes.
class TFieldDecryptor {
 public:
  IValueEncryptor* Encryptor = nullptr;  // Not owned; it must outlive the fields.
  std::string EncryptedFields;           // Names, between "," or ";".

  [[nodiscard]] bool IsEncryptedField(std::string_view name, const TSQLInfo& sql_info) const;

  // Gives the named fields their methods. Raises for one whose type cannot be encrypted.
  void MarkFields(const TFieldDescs& fields, const TSQLInfo& sql_info) const;

  [[nodiscard]] static size_t FlagsSize(const TFieldDescs& fields);
  [[nodiscard]] static bool GetDecryptedFlag(const TRecordLayout& layout, const TCRFieldDesc& field,
                                             TRecordView record);
  static void SetDecryptedFlag(const TRecordLayout& layout, const TCRFieldDesc& field,
                               TRecordView record, bool value);

  // For a field with a DecryptMethod. A value that is skipped and leaves nothing becomes null.
  static void DecryptField(const TRecordLayout& layout, const TCRFieldDesc& field,
                           TRecordView record);
};

// The types that can hold an encrypted value, which is longer than the clear one.
[[nodiscard]] constexpr bool IsVarLengthDataType(TDataType type) {
  return IsStringType(type) || type == dtVarBytes || type == dtVarBytesRef || IsBlobDataType(type);
}

}  // namespace tazmir
