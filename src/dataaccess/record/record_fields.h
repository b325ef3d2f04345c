#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dataaccess/record/record_layout.h"
#include "dataaccess/record/value_forms.h"
#include "runtime/variant.h"
#include "values/string_heap.h"

namespace tazmir {

class TRecordFields;

// Tests a value before PutFieldData stores it.
class TValueConstraint {
 public:
  virtual ~TValueConstraint() = default;

  // `value` is in client form; nothing is null. Raises to reject it.
  virtual void Check(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                     std::optional<ByteView> value) const = 0;
};

// What a clone shares with its source.
struct TRecordStore {
  TFieldDescs FieldDescs;
  TRecordLayout Layout;
  TStringHeap StringHeap;
};

// The half of TData that knows no rows: it reads and writes the fields of whichever record it is
// given. See value_forms.h for the stored, client and variant forms. A blob or variant field is
// written through its object, which TData::CreateComplexFields makes. Not thread-safe.
class TRecordFields {
 public:
  struct FieldData {
    size_t Length = 0;  // In units; 0 for a type without a length.
    bool IsBlank = false;
  };

  TRecordFields(const TRecordFields&) = delete;
  TRecordFields& operator=(const TRecordFields&) = delete;
  virtual ~TRecordFields() = default;

  [[nodiscard]] TFieldDescs& FieldDescs() const { return store_->FieldDescs; }
  [[nodiscard]] const TRecordLayout& Layout() const { return store_->Layout; }
  [[nodiscard]] TStringHeap& StringHeap() const { return store_->StringHeap; }

  [[nodiscard]] TFieldDesc* FindField(std::string_view name) const {
    return FieldDescs().FindField(name);
  }
  [[nodiscard]] TFieldDesc& FieldByName(std::string_view name) const {
    return FieldDescs().FieldByName(name);
  }
  [[nodiscard]] bool HasFieldOfTypes(std::initializer_list<TDataType> types) const;

  // Whether reading drops the trailing blanks of Fixed text fields, and of the others.
  [[nodiscard]] bool TrimFixedChar() const { return trim_fixed_char_; }
  [[nodiscard]] bool TrimVarChar() const { return trim_var_char_; }
  virtual void SetTrimFixedChar(bool value) { trim_fixed_char_ = value; }
  void SetTrimVarChar(bool value) { trim_var_char_ = value; }
  [[nodiscard]] bool Trims(bool fixed) const { return fixed ? trim_fixed_char_ : trim_var_char_; }

  // Whether PutFieldData stores an empty text as null.
  void SetEmptyStrToNull(bool value) { empty_str_to_null_ = value; }

  // Whether the client form of a text has CR LF for LF, as far as the field's capacity allows.
  [[nodiscard]] virtual bool NeedConvertEOL() const { return false; }

  // A blob with content is not null, whatever its indicator said. Making a blob null clears it.
  [[nodiscard]] virtual bool GetNull(const TFieldDesc& field, TRecordView record) {
    if (field.HasParent()) [[unlikely]] {
      return GetChildFieldIsNull(field, record);
    }
    return record.IsNull(field) && (!field.IsBlob() || CheckBlobNull(field, record));
  }
  virtual void SetNull(const TFieldDesc& field, TRecordView record, bool value);

  [[nodiscard]] bool GetChanged(const TFieldDesc& field, TRecordView record) const {
    return record.IsChanged(field);
  }
  void SetChanged(const TFieldDesc& field, TRecordView record, bool value) const {
    record.SetChanged(field, value);
  }

  // The client form. `dest` needs field.GetClientSize() bytes; too few raise ERangeError. A null
  // field writes nothing, unless it holds a blob or a provider's object. With `need_convert`, a
  // mapped field is read and written as its GetDataType().
  FieldData GetFieldData(const TFieldDesc& field, TRecordView record, ByteSpan dest,
                         bool need_convert = true);
  void PutFieldData(const TFieldDesc& field, TRecordView record, std::optional<ByteView> value,
                    bool need_convert = true, bool is_database_value = false);

  // The stored form, of child fields too, and that of the field's mapped type.
  [[nodiscard]] TFieldValue GetFieldBuf(const TFieldDesc& field, TRecordView record);
  [[nodiscard]] TFieldValue GetMappedFieldBuf(const TFieldDesc& field, TRecordView record);

  // The variant form, of the stored type. Empty and Null both store null.
  [[nodiscard]] Variant GetRecordFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                                bool use_rollback = false);
  void PutRecordFieldAsVariant(const TFieldDesc& field, TRecordView record, const Variant& value,
                               bool is_database_value = false);

  // The same for a value outside a record.
  [[nodiscard]] Variant GetFieldAsVariant(const TStoredValue& value,
                                          bool use_rollback = false) const {
    return ReadVariant(value, {.Trim = Trims(value.Fixed), .UseRollback = use_rollback});
  }
  void PutFieldAsVariant(const TFieldSlot& slot, const Variant& value,
                         bool is_database_value = false) const {
    WriteVariant(slot, value, StringHeap(), is_database_value);
  }

  // The variant form of the mapped type. `client_form` says that a heap type's value is in place.
  [[nodiscard]] Variant GetMappedFieldAsVariant(const TFieldDesc& field, TRecordView record,
                                                bool use_rollback = false,
                                                bool client_form = false);
  [[nodiscard]] Variant GetMappedDataAsVariant(const TFieldDesc& field, const TStoredValue& value,
                                               bool use_rollback = false, bool client_form = false);

  // The object that the field holds, even when it is null. The record keeps its reference.
  [[nodiscard]] TSharedObject* GetFieldObject(const TFieldDesc& field, TRecordView record);
  // These raise for a field that is no blob. SetBlob releases the blob that was there, so the
  // record must own its blobs. One that is being edited only borrows its row's: write into those.
  [[nodiscard]] TBlob& GetBlob(const TFieldDesc& field, TRecordView record);
  void SetBlob(const TFieldDesc& field, TRecordView record, Ref<TBlob> blob) const;

  // Ask the TDBObject of the child's top-level field. Without one, a child is null and stays so.
  [[nodiscard]] TFieldValue GetChildField(const TFieldDesc& field, TRecordView record) const;
  [[nodiscard]] bool GetChildFieldIsNull(const TFieldDesc& field, TRecordView record) const;
  void PutChildField(const TFieldDesc& field, TRecordView record,
                     std::optional<ByteView> value) const;

  // Lets a record set that fetches on demand complete the record, or one field of it.
  virtual void EnsureRecordFetched(TRecordView /*record*/, const TFieldDesc* /*field*/) {}

 protected:
  TRecordFields() = default;

  // Where a record set applies its mapping. The first returns the length in units.
  virtual size_t GetFieldDataBuf(const TFieldDesc& field, const TStoredValue& value, ByteSpan dest,
                                 bool need_convert);
  virtual void PutFieldDataBuf(const TFieldDesc& field, const TFieldSlot& slot, ByteView value,
                               bool need_convert, bool is_database_value);
  [[nodiscard]] virtual TFieldValue GetMappedDataBuf(const TFieldDesc& field, TFieldValue value);

  [[nodiscard]] const std::shared_ptr<TRecordStore>& Store() const { return store_; }
  void SetStore(std::shared_ptr<TRecordStore> store) { store_ = std::move(store); }

 private:
  [[nodiscard]] bool CheckBlobNull(const TFieldDesc& field, TRecordView record);
  void PutChildFieldAsVariant(const TFieldDesc& field, TRecordView record, const Variant& value,
                              bool is_database_value);

  std::shared_ptr<TRecordStore> store_ = std::make_shared<TRecordStore>();
  bool trim_fixed_char_ = false;
  bool trim_var_char_ = false;
  bool empty_str_to_null_ = false;
};

}  // namespace tazmir
