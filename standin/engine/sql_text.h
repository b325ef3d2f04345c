// The little that the stand-in must know of a statement's text before SQLite reads it.
#pragma once

#include <string>
#include <string_view>

namespace tazmir::standin {

// Respells the markers that SQLite would reject, such as :"a b" and :a#1.
[[nodiscard]] std::string RewriteMarkers(std::string_view sql);

// What a parameter and its rewritten marker have in common, whatever their letter case.
[[nodiscard]] std::string ParameterKey(std::string_view name);

// What follows the leading blanks, comments and semicolons.
[[nodiscard]] std::string_view SkipFiller(std::string_view sql);

// Whether the statement begins as those do that insert, update or delete rows.
[[nodiscard]] bool MayChangeRows(std::string_view sql);

}  // namespace tazmir::standin
