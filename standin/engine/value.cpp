/*
 * Converts a held value to the form that a caller asks for, according to the alternative in the
 * variant. Text is parsed into numbers and moments, and numbers are printed into text. A getter
 * with no case for what is held ends in RaiseNoSuchForm, while AsText has an answer for every
 * alternative, even a null.
 */
#include "standin/engine/value.h"

#include <algorithm>
#include <charconv>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/rounding.h"
#include "runtime/utility.h"
#include "standin/engine/moment.h"

namespace tazmir::standin {
namespace {

// The shortest text without an exponent that gives the number back.
std::string PlainText(double number) {
  // The longest such texts, of numbers near 1e-308, stay below 350 characters, so to_chars has
  // room and its error code is not consulted.
  char buffer[400];
  return {buffer, std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed).ptr};
}

}  // namespace

bool TValue::AsBoolean() const {
  if (const auto* text = std::get_if<std::string>(&data_)) return StrToBool(*text);
  // Nulls and bytes raise in AsDouble.
  return AsDouble() != 0;
}

double TValue::AsDouble() const {
  if (const auto* real = std::get_if<double>(&data_)) return *real;
  if (const auto* integer = std::get_if<int64_t>(&data_)) return static_cast<double>(*integer);
  if (const auto* text = std::get_if<std::string>(&data_)) return StrToFloat(*text);
  RaiseNoSuchForm("a number");
}

std::string TValue::AsDecimal(char separator) const {
  // AsText would turn a null into an empty text, so it is refused first.
  if (IsNull()) RaiseNoSuchForm("a decimal");
  std::string text = AsText();
  std::ranges::replace(text, '.', separator);
  return text;
}

TZoned<int64_t> TValue::AsMoment() const {
  if (const auto* text = std::get_if<std::string>(&data_)) return ParseMoment(*text);
  RaiseNoSuchForm("a date or a time");
}

TZoned<double> TValue::AsMomentInDays() const {
  const TZoned<int64_t> moment = AsMoment();
  return {TicksToDays(moment.local), moment.offset_minutes};
}

ByteView TValue::AsBytes() const {
  if (const auto* bytes = std::get_if<TBytes>(&data_)) return *bytes;
  // The view points into this value and must not outlive it. The namespace is spelt out because
  // the member of the same name hides the free function.
  if (const auto* text = std::get_if<std::string>(&data_)) return tazmir::AsBytes(*text);
  RaiseNoSuchForm("bytes");
}

std::string_view TValue::AsText(std::string& scratch) const {
  if (const auto* text = std::get_if<std::string>(&data_)) return *text;
  // The view lasts until scratch is next changed. TReader has one for all its fields, so reading a
  // second number as text overwrites the first.
  return scratch = AsText();
}

std::string TValue::AsText() const {
  return std::visit(
      Overloaded{[](std::monostate) { return std::string(); },
                 [](int64_t number) { return std::to_string(number); },
                 [](double number) { return PlainText(number); },
                 [](const std::string& text) { return text; },
                 [](const TBytes& bytes) { return std::string(tazmir::AsText(bytes)); }},
      data_);
}

int64_t TValue::ConvertToInteger() const {
  // A long double holds every 64-bit integer exactly.
  const auto* text = std::get_if<std::string>(&data_);
  // Text is not parsed as a double, which would turn 9007199254740993 into 9007199254740992.
  const long double number = text ? StrToFloat<long double>(*text) : AsDouble();
  if (const auto integer = TryRound<int64_t>(number)) return *integer;
  RaiseNoSuchForm("an integer of this size");
}

void TValue::RaiseNoSuchForm(std::string_view form) const {
  throw EConvertError(Format("%s cannot be read as %s", IsNull() ? "Null" : "The value", form));
}

TValue DecimalValue(std::string text, char separator) {
  std::ranges::replace(text, separator, '.');
  // The parse is only a check: the text itself is kept, so 1,50 with a comma as separator is held
  // as 1.50, last zero included.
  if (!TryStrToFloat(text)) throw EConvertError(Format("\"%s\" is not a decimal", text));
  return text;
}

}  // namespace tazmir::standin
