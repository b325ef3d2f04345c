// Record sets for a connection's own queries. The connection keeps one for the next caller; as with
// its internal commands, any thread may take and return them.
#pragma once

#include <memory>
#include <string_view>

#include "dataaccess/recordset/record_set.h"

namespace tazmir {

// Bound to `connection`, and set to fetch all rows at once.
[[nodiscard]] std::unique_ptr<TCRRecordSet> GetInternalRecordSet(TCRConnection& connection);

// Closes the record set, which may be null.
void ReleaseInternalRecordSet(TCRConnection& connection, std::unique_ptr<TCRRecordSet> record_set);

// An open internal record set, or null when the query has no rows.
[[nodiscard]] std::unique_ptr<TCRRecordSet> OpenQuery(TCRConnection& connection,
                                                      std::string_view sql);

}  // namespace tazmir
