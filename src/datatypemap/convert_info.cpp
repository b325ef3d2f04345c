/*
 * Turns the status of a failed conversion into a message and raises it as an exception that names
 * the field.
 */
#include "datatypemap/convert_info.h"

#include <array>

#include "datatypemap/errors.h"
#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {

std::string_view ConvertStatusMessage(TConvertStatus status) {
  // The position in this table is the number of the status, so the entries must keep the order of
  // TConvertStatus.
  static constexpr auto kMessages = std::to_array<std::string_view>({
      "",
      "Binary value is too long: %s",
      "String value is too long: %s",
      "Date or time value was truncated: %s",
      "Fractional part was truncated: %s",
      "Invalid binary value: %s",
      "Invalid blob value: %s",
      "Value can't be converted: %s",
      "%s has invalid scale",
      "Value is too long: %s",
      "Value is out of range: %s",
      "%s is an invalid boolean value",
      "%s is an invalid GUID value",
      "%s is an invalid Interval value",
      "%s is an invalid date or time value",
      "%s is an invalid SQLTimeStamp value",
      "%s is an invalid integer value",
      "%s is an invalid numeric value",
  });
  // Catches a status added at the end without a message, but not two messages in the wrong order.
  static_assert(kMessages.size() == ToUnderlying(TConvertStatus::csInvalidNumericValue) + 1);
  return kMessages.at(ToUnderlying(status));
}

void RaiseDataMappingError(std::string_view field_name, TConvertStatus status,
                           std::string_view value_text) {
  // The value goes into the message first, and the result is an argument of the outer Format, so a
  // "%" in the value is not taken for a placeholder.
  throw EDataMappingError(
      Format("Field: %s\r\n%s", field_name, Format(ConvertStatusMessage(status), value_text)));
}

}  // namespace tazmir
