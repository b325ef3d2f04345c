#pragma once

#include "dataaccess/provider/provider.h"
#include "dataaccess/sql/sql_info.h"

namespace tazmir {

// The dialect of every engine.
class TAdoNetSQLInfo : public TSQLInfo {
 public:
  constexpr TAdoNetSQLInfo()
      : TSQLInfo({.ParserClass = MakeSQLParser<>,
                  .AllowQuotedParamNames = false,
                  .ReturningSupported = true}) {}
};

inline constexpr TAdoNetSQLInfo kAdoNetSQLInfo;

// The classes that work with any engine.
extern const TCRProvider kAdoNetProvider;

}  // namespace tazmir
