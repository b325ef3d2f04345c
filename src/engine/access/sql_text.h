// Reads and rewrites the text of a statement for an engine, which knows only named markers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/sql/sql_type.h"

namespace tazmir {

inline constexpr char kParameterMarker = ':';

struct TEngineSQL {
  std::string Text;                     // With a name in place of each "?".
  std::vector<std::string> ParamNames;  // In the order of their first markers, each once.
  TParsedSQLType Type = TParsedSQLType::qtUnknown;
};

// The first word decides the type, or after WITH the first statement word outside parentheses.
//
// A "?" is called "p" and its place among the parameters of the text, or the next number that no
// marker of the text has. Without `scan_params` named markers are left out of ParamNames, but still
// count for the places, so that the "?"s keep the names that a scan gave them; a "?" after
// RETURNING then stays as it is.
[[nodiscard]] TEngineSQL ParseEngineSQL(std::string_view sql, const TSQLInfo& info,
                                        bool scan_params);

struct TSchemaOnlySQL {
  std::string Text;
  std::vector<std::string> RemovedNames;  // Of the parameters that have no marker left.
};

// Replaces each WHERE condition that lies in no other by "1=0".
[[nodiscard]] TSchemaOnlySQL RemoveConditions(std::string_view sql, const TSQLInfo& info);

}  // namespace tazmir
