#pragma once

#include <string>
#include <typeinfo>

namespace tazmir {

// The unqualified name of a class, such as "EConvertError".
[[nodiscard]] std::string ClassNameOf(const std::type_info& type);

}  // namespace tazmir
