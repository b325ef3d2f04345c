#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dataaccess/provider/param_desc.h"
#include "dataaccess/record/field_desc.h"
#include "dataaccess/recordset/value_encryptor.h"
#include "datatypemap/map_rules.h"

namespace tazmir {

class TSQLInfo;
struct TCRTableInfo;
struct TOnDemandConverter;

// A column of a statement's result: what the provider said of it, the table it comes from, and the
// type that a map rule presents it as.
class TCRFieldDesc : public TFieldDesc {
 public:
  using TFieldDesc::TFieldDesc;

  // Also copies the database type and the mapping. `source` must be a TCRFieldDesc.
  void Assign(const TFieldDesc& source) override;

  [[nodiscard]] TDataType GetDataType() const override;
  [[nodiscard]] size_t GetLength() const override { return Converter ? MapLength : Length; }
  [[nodiscard]] size_t GetClientSize() const override;

  // Whether a large object is presented as text or bytes of whatever length it has. No buffer size
  // suits all its values: read it with GetMappedFieldBuf.
  [[nodiscard]] bool MapsWholeValue() const;

  // True makes a data field read-only unless it belongs to `table`. False makes it writable, and
  // optional unless it belongs to `table`.
  void ApplyReadOnly(bool value, const TCRTableInfo* table);

  // ActualName as it must stand in a statement. The first answer of each kind is remembered.
  [[nodiscard]] const std::string& GetActualFieldName(const TSQLInfo& sql_info,
                                                      bool always_quote) const;

  // As the provider reports them.
  uint16_t DBType = 0;
  int32_t DBLength = 0;
  int32_t DBScale = 0;

  const TCRTableInfo* TableInfo = nullptr;  // One of the record set's TablesInfo().
  std::string ColumnExpression;

  // A copy of the rule that the stored form differs from, so that an open result keeps its casts.
  // The three sizes count only with a Converter, which belongs to the provider's manager.
  std::optional<TCRMapRule> MapRule;
  const TOnDemandConverter* Converter = nullptr;
  size_t MapLength = 0;
  size_t MapCapacity = 0;  // In units; above MapLength where a character can take several.
  int MapScale = -1;
  bool MapHasValueLen = false;

  // Set for the record set's EncryptedFields.
  TEncryptValueProc EncryptMethod;
  TDecryptValueProc DecryptMethod;
  int DecryptedFlagBit = -1;  // The field's place among them.

  bool SmartFetchKey = false;          // The key-only statement delivers the value,
  bool SmartFetchKeyExplicit = false;  // and its columns were chosen by name.
  // On a column of that statement: it is passed over unless a field of its table has its name.
  bool KeyTableCheck = false;

 private:
  mutable std::array<std::string, 2> actual_name_cache_;
};

using TFieldDescArray = std::vector<TCRFieldDesc*>;

// For the fields of a TCRRecordSet, which makes no others.
[[nodiscard]] inline TCRFieldDesc& AsCRField(TFieldDesc& field) {
  return static_cast<TCRFieldDesc&>(field);
}
[[nodiscard]] inline const TCRFieldDesc& AsCRField(const TFieldDesc& field) {
  return static_cast<const TCRFieldDesc&>(field);
}

[[nodiscard]] inline bool IsDataField(const TFieldDesc& field) {
  return field.FieldDescKind == TFieldDescKind::fdkData;
}

// The registered name of the field's database type, or else the number of its data type.
[[nodiscard]] std::string GetDataTypeName(const TCRFieldDesc& field);

}  // namespace tazmir
