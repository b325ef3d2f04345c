#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dataaccess/recordset/cr_field_desc.h"
#include "dataaccess/sql/tables_info.h"

namespace tazmir {

class TCRRecordSet;

struct TKeyAndDataFields {
  TFieldDescArray KeyFieldDescs;
  TFieldDescArray DataFieldDescs;
};

// Knows where a record set's rows come from and how they are told apart: the table that changes go
// to, and its key, identity and data fields. Each answer is worked out when it is first asked for,
// and forgotten with the fields.
class TUpdateInfo {
 public:
  explicit TUpdateInfo(TCRRecordSet& record_set) : record_set_(record_set) {}

  // When the analysis of a statement asks the provider for more: in the first and third case when
  // the text leaves a column's table open, in the second always.
  bool FieldsOrigin = false;
  bool DefaultValues = false;
  uint8_t FieldOriginLevel = 0;
  bool SetFieldsReadOnly = false;  // See ApplyFieldsReadOnly.

  // The names of a table's key columns, between ";". Without it the server names no keys.
  std::function<std::string(const std::string& table_name, const std::string& index_name)>
      OnGetDBKeyList;

  // The provider fills it as it describes the fields.
  [[nodiscard]] TCRTablesInfo& TablesInfo() const { return *tables_; }

  // Names between ";" that overrule every other way of finding the keys.
  [[nodiscard]] const std::string& KeyFields() const { return key_fields_; }
  void SetKeyFields(std::string_view names);
  // A name or an alias; without one it is the statement's first table.
  void SetUpdatingTable(std::string_view name);

  // Finds the updating table, analyses the statement and looks for the identity field, once. The
  // getters below call it, and so raise for an unknown updating table.
  void PrepareUpdateInfo();
  [[nodiscard]] std::optional<size_t> UpdatingTableIndex();
  [[nodiscard]] const TCRTableInfo* GetUpdatingTableInfo();

  // The KeyFields, or else the identity field, or else those that the provider detects.
  [[nodiscard]] TFieldDescArray GetKeyFieldDescs(bool all_key_fields = false);
  // The fields that a change may write: those of the updating table, or with `all_fields` of any.
  [[nodiscard]] TFieldDescArray GetDataFieldDescs(bool all_fields, bool include_read_only = false);
  [[nodiscard]] TKeyAndDataFields GetKeyAndDataFieldDescs(bool all_fields,
                                                          bool include_read_only = false) {
    return {GetKeyFieldDescs(all_fields), GetDataFieldDescs(all_fields, include_read_only)};
  }

  // `names` are separated by ";". One that matches no field raises, or is passed over.
  [[nodiscard]] TFieldDescArray GetFieldDescsByNames(std::string_view names,
                                                     bool raise_not_found) const;

  [[nodiscard]] TCRFieldDesc* IdentityField() const { return identity_field_; }
  void SetIdentityField(TCRFieldDesc* field) { identity_field_ = field; }
  // The field that KeyFields names first, if there is one.
  [[nodiscard]] TCRFieldDesc* FirstKeyField() const;

  // Makes the fields of other tables read-only if SetFieldsReadOnly, and otherwise all writable.
  void ApplyFieldsReadOnly();

 private:
  friend class TCRRecordSet;
  friend class TSmartFetch;

  // The tables go too. A clone's are those of its source.
  void Reset();
  void ShareTables(const TUpdateInfo& source);
  void ForgetAnswers();

  void FindUpdatingTable();
  void AnalyseTablesInfo(bool may_ask_provider);
  [[nodiscard]] bool IsData(const TFieldDesc& field, bool all_fields, bool include_read_only);

  // What the record set's hooks of the same names do unless they are overridden.
  void DetectIdentityField();
  [[nodiscard]] TFieldDescArray DetectKeyFieldDescs();
  [[nodiscard]] TFieldDescArray DetectDataFieldDescs(bool all_fields, bool include_read_only);

  TCRRecordSet& record_set_;
  std::string key_fields_;
  std::string updating_table_;

  std::shared_ptr<TCRTablesInfo> tables_ = std::make_shared<TCRTablesInfo>();
  bool prepared_ = false;
  std::optional<size_t> updating_table_index_;
  bool updating_table_added_ = false;  // The statement showed no table, so the name was trusted.
  TCRFieldDesc* identity_field_ = nullptr;

  // By the getters' arguments.
  using TAnswers = std::array<std::optional<TFieldDescArray>, 2>;
  TAnswers key_fields_cache_;
  std::array<TAnswers, 2> data_fields_cache_;
};

}  // namespace tazmir
