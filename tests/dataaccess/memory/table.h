#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/memory/mem_data.h"
#include "runtime/utility.h"

namespace tazmir::test {

struct Column {
  std::string_view name;
  TDataType type = dtInt32;
  TFieldDescKind kind = TFieldDescKind::fdkData;
};

// An open in-memory record set that is read and written in variants.
class Table : public TMemData {
 public:
  Table() = default;
  Table(std::initializer_list<Column> columns) {
    SetAutoInitFields(false);
    for (const Column& column : columns) {
      AddField(column.name, column.type, HasValueLen(column.type) ? 40 : 0).FieldDescKind =
          column.kind;
    }
    InitFields();
    Open();
  }

  // The values are those of the first fields.
  void Insert(const TVariantArray& values) {
    // The values of a clone's rows belong to its source.
    TData& owner = IsClone() ? *Source() : *this;
    const TRecordBuffer record = AllocRecBuf();
    InitRecord(record);
    owner.CreateComplexFields(record, /*with_blobs=*/true);
    ScopeExit release([&] { owner.FreeComplexFields(record, /*with_blobs=*/true); });
    Write(record, values);
    InsertRecord(record);
    release.Dismiss();
  }
  void Append(const TVariantArray& values) {
    SetToEnd();
    Insert(values);
  }
  void AppendEach(const TVariantArray& first_values) {
    for (const Variant& value : first_values) Append({value});
  }

  // Edits the current row. An Empty value leaves its field alone.
  void Edit(const TVariantArray& values) {
    const TRecordBuffer record = AllocRecBuf();
    GetRecord(record);
    ReplaceComplexValues(record);
    Write(record, values);
    PostRecord(record);
  }

  void Write(TRecordView record, const TVariantArray& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (!values[i].IsEmpty()) PutRecordFieldAsVariant(FieldDescs().Items(i), record, values[i]);
    }
  }

  // The stored fields, as in "1,,abc".
  [[nodiscard]] std::string Text(TRecordView record) {
    std::string text;
    for (const TFieldDesc* field : FieldDescs()) {
      if (!field->IsStored()) continue;
      if (field->FieldNo > 1) text += ",";
      text += GetRecordFieldAsVariant(*field, record).To<std::string>();
    }
    return text;
  }
  [[nodiscard]] std::string Current() { return Text(GetCurrentItem()->Record()); }

  // The visible rows, with blanks between them. The position stays.
  [[nodiscard]] std::string Rows() {
    std::string text;
    for (TItemHeader* item = GetFirstItem(); item; item = item->Next) {
      if (!IsItemOmitted(item)) text += Text(item->Record()) + " ";
    }
    return text.substr(0, text.size() - 1);
  }
};

}  // namespace tazmir::test
