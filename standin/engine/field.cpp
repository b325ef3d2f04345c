#include "standin/engine/field.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir::standin {
namespace {

using enum TDbType;

constexpr std::pair<std::string_view, TDbType> kTypeNames[] = {
    // The usual names of SQL.
    {"BIGINT", Int64},
    {"BLOB", Binary},
    {"CHAR", String},
    {"FLOAT", Double},
    {"INT", Int32},
    {"INTEGER", Int64},
    {"NUMERIC", Decimal},
    {"NVARCHAR", String},
    {"REAL", Double},
    {"SMALLINT", Int16},
    {"TEXT", String},
    {"TIMESTAMP", DateTime},
    {"VARCHAR", String},
    // The names of ADO.NET.
    {"AnsiString", AnsiString},
    {"AnsiStringFixedLength", AnsiStringFixedLength},
    {"Binary", Binary},
    {"Boolean", Boolean},
    {"Byte", Byte},
    {"Currency", Currency},
    {"Date", Date},
    {"DateTime", DateTime},
    {"DateTime2", DateTime2},
    {"DateTimeOffset", DateTimeOffset},
    {"DbType24", TDbType{24}},
    {"Decimal", Decimal},
    {"Double", Double},
    {"Guid", Guid},
    {"Int16", Int16},
    {"Int32", Int32},
    {"Int64", Int64},
    {"Object", Object},
    {"SByte", SByte},
    {"Single", Single},
    {"String", String},
    {"StringFixedLength", StringFixedLength},
    {"Time", Time},
    {"UInt16", UInt16},
    {"UInt32", UInt32},
    {"UInt64", UInt64},
    {"VarNumeric", VarNumeric},
    {"Xml", Xml},
};

bool HasSize(TDbType type) {
  return type == AnsiString || type == AnsiStringFixedLength || type == String ||
         type == StringFixedLength || type == Xml || type == Binary;
}

std::optional<int32_t> NumberAfter(std::string_view text, char mark) {
  const size_t at = text.find(mark);
  if (at == text.npos) return std::nullopt;
  text.remove_prefix(at + 1);
  return TryStrToInt(Trim(text.substr(0, text.find_first_of(",)"))));
}

}  // namespace

std::optional<TFieldType> ParseFieldType(std::string_view declared) {
  const std::string_view word = declared.substr(0, declared.find_first_of(" \t\n("));
  for (const auto& [name, db_type] : kTypeNames) {
    if (!SameText(name, word)) continue;
    const std::optional<int32_t> first = NumberAfter(declared, '(');
    if (HasSize(db_type)) return TFieldType{db_type, first.value_or(0)};
    // A precision without a scale is read as that of an integer, which a Double is not.
    const std::optional<int32_t> precision = db_type == Double ? std::nullopt : first;
    return TFieldType{db_type, 0, precision, NumberAfter(declared, ',')};
  }
  return std::nullopt;
}

TDbType DbTypeOf(const TValue& value) {
  if (std::holds_alternative<int64_t>(value.Data())) return Int64;
  if (std::holds_alternative<double>(value.Data())) return Double;
  if (std::holds_alternative<TBytes>(value.Data())) return Binary;
  return String;
}

int32_t IndexOfField(std::span<const TField> fields, std::string_view name) {
  const auto found =
      std::ranges::find_if(fields, [&](const TField& field) { return SameText(field.name, name); });
  return found == fields.end() ? -1 : static_cast<int32_t>(found - fields.begin());
}

int32_t RequireField(std::span<const TField> fields, std::string_view name) {
  const int32_t index = IndexOfField(fields, name);
  if (index < 0) throw Exception(Format("There is no column \"%s\"", name));
  return index;
}

}  // namespace tazmir::standin
