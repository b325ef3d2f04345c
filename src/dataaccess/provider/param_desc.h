#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/object_list.h"
#include "runtime/variant.h"
#include "values/blob.h"
#include "values/data_type.h"

namespace tazmir {

class TCRCommand;
class TCRConnection;
class TFieldDesc;

enum class TParamDirection { pdUnknown, pdInput, pdOutput, pdInputOutput, pdResult };

// Encrypts the bytes of a value of that kind. An Empty result leaves the value as it was.
using TEncryptValueProc = std::function<Variant(ByteView value, TDataType kind)>;

// One parameter of a command.
//
// It holds one value, or one item for each row of a batch when its array size is above 1. A single
// value is item 0, and has a null flag of its own. A large value is a TBlob in the variant. An item
// index out of range raises ERangeError. Not thread-safe.
class TParamDesc {
 public:
  virtual ~TParamDesc() = default;

  TCRCommand* Owner = nullptr;
  TEncryptValueProc EncryptValueProc;  // When set, every value passes through it on its way in.

  // Copies the description and the null flag, but no value.
  void Assign(const TParamDesc& source);

  // Returns to a single value and empties the blob that CreateBlobValues made.
  void Clear();

  [[nodiscard]] const std::string& GetName() const { return about_.name; }
  void SetName(std::string_view name) { about_.name = name; }
  [[nodiscard]] TDataType GetSubDataType() const { return about_.sub_data_type; }
  void SetSubDataType(TDataType type) { about_.sub_data_type = type; }
  [[nodiscard]] TParamDirection GetParamType() const { return about_.direction; }
  void SetParamType(TParamDirection direction) { about_.direction = direction; }

  // Marks that the SQL generator and providers may use as they like.
  [[nodiscard]] bool GetConvertEOL() const { return about_.convert_eol; }
  void SetConvertEOL(bool value) { about_.convert_eol = value; }
  [[nodiscard]] bool GetFlagA() const { return about_.flag_a; }
  void SetFlagA(bool value) { about_.flag_a = value; }
  [[nodiscard]] bool GetFieldFlag() const { return about_.field_flag; }
  void SetFieldFlag(bool value) { about_.field_flag = value; }
  [[nodiscard]] static int GetConnectionIntAttribute(const TCRConnection& connection);

  // Changing one of these three discards the items of an array.
  [[nodiscard]] TDataType GetDataType() const { return about_.data_type; }
  void SetDataType(TDataType type);
  [[nodiscard]] int GetSize() const { return about_.size; }
  void SetSize(int size);
  [[nodiscard]] size_t GetArraySize() const { return items_.size(); }
  void SetArraySize(size_t count);  // 0 counts as 1.

  // For a single value, SetNull also replaces the value, unless that is an object.
  [[nodiscard]] bool GetNull() const { return about_.is_null; }
  void SetNull(bool is_null);

  // A TVariantArray stands for all items.
  [[nodiscard]] Variant GetValue() const;
  void SetValue(Variant value);
  void SetValueArr(TVariantArray items);

  // The single value as an object. Setting it does not change the null flag.
  [[nodiscard]] TSharedObject* GetObject() const;
  void SetObject(Ref<TSharedObject> object);

  [[nodiscard]] bool GetItemNull(size_t index) const;
  void SetItemNull(size_t index, bool is_null);  // False does nothing.
  [[nodiscard]] const Variant& GetItemValue(size_t index) const;
  void SetItemValue(size_t index, Variant value);
  [[nodiscard]] TSharedObject* GetItemObject(size_t index) const;
  void SetItemObject(size_t index, Ref<TSharedObject> object);

  // The three blob types and dtObject.
  [[nodiscard]] bool IsBlobDataType() const;

  // For those types: gives each item that has no object a blob, and takes them away again.
  void CreateBlobValues();
  void ClearValue();

 private:
  struct TDescription {
    std::string name;
    TDataType data_type = dtUnknown;
    TDataType sub_data_type = dtUnknown;
    TParamDirection direction = TParamDirection::pdUnknown;
    int size = 0;
    bool is_null = true;
    bool convert_eol = false;
    bool flag_a = true;
    bool field_flag = false;
  };

  bool IsArray() const { return items_.size() > 1; }
  void CheckIndex(size_t index) const;
  void DiscardArrayItems();
  Variant EncryptValue(Variant value) const;
  Ref<TBlob> EncryptBlob(const TBlob& blob) const;

  TDescription about_;
  TVariantArray items_ = TVariantArray(1);
  Ref<TBlob> value_blob_;  // The one made for a single value.
};

class TParamDescs : public TCRObjectList<TParamDesc> {
 public:
  [[nodiscard]] TParamDesc& Items(size_t index) const { return *(*this)[index]; }

  // The first of that name in any ASCII letter case. ParamByName requires that there is one.
  [[nodiscard]] std::optional<size_t> FindParamIndex(std::string_view name) const;
  [[nodiscard]] TParamDesc* FindParam(std::string_view name) const;
  [[nodiscard]] TParamDesc& ParamByName(std::string_view name) const;
};

// One place where a parameter occurs in SQL text. It owns nothing that it points to.
struct TDAParamInfo {
  std::string ParamName;
  TParamDesc* ParamRef = nullptr;

  // 0-based offsets of its first character and of the one after its last, in TextBuilder or else in
  // the command's final SQL.
  size_t StartPosition = 0;
  size_t EndPosition = 0;
  const std::string* TextBuilder = nullptr;

  // In a generated statement: the field it stands for, and whether for the field's old value.
  const TFieldDesc* Field = nullptr;
  bool GeneratorFlag = false;
  TParamDirection ParamType = TParamDirection::pdUnknown;
};
using TDAParamsInfo = std::vector<TDAParamInfo>;

}  // namespace tazmir
