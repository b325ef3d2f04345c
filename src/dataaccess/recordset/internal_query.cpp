/*
 * Lends out record sets for internal queries, taking the connection's cached one before building
 * another. A borrowed set goes back through ReleaseInternalRecordSet, which closes it first;
 * OpenQuery does this itself when there are no rows.
 */
#include "dataaccess/recordset/internal_query.h"

#include "dataaccess/provider/connection.h"

namespace tazmir {

std::unique_ptr<TCRRecordSet> GetInternalRecordSet(TCRConnection& connection) {
  if (std::unique_ptr<TData> cached = connection.TakeCachedRecordSet()) {
    // The cast is unchecked and relies on the cache holding what ReleaseInternalRecordSet puts
    // there.
    return std::unique_ptr<TCRRecordSet>(static_cast<TCRRecordSet*>(cached.release()));
  }
  TAZMIR_CHECK(connection.Provider().RecordSetClass);
  auto record_set = connection.Provider().RecordSetClass();
  record_set->SetConnection(&connection);
  record_set->SetProp(prInlineStrings, false);
  record_set->SetProp(prLongStrings, true);
  record_set->SetProp(prFetchAll, true);
  return record_set;
}

void ReleaseInternalRecordSet(TCRConnection& connection, std::unique_ptr<TCRRecordSet> record_set) {
  if (!record_set) return;
  record_set->Close();
  connection.CacheRecordSet(std::move(record_set));
}

std::unique_ptr<TCRRecordSet> OpenQuery(TCRConnection& connection, std::string_view sql) {
  auto record_set = GetInternalRecordSet(connection);
  record_set->SetSQL(sql);
  // If this raises, the record set is destroyed instead of going back to the cache.
  record_set->Open();
  if (record_set->GetRecordCount() > 0) return record_set;
  ReleaseInternalRecordSet(connection, std::move(record_set));
  return nullptr;
}

}  // namespace tazmir
