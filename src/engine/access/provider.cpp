/*
 * Fills the table through which the data access layer gets this provider's SQL dialect and creates
 * its commands, transactions, map rules, record sets, loaders and metadata.
 */
#include "engine/access/provider.h"

#include "engine/access/command.h"
#include "engine/access/loader.h"
#include "engine/access/metadata.h"
#include "engine/access/record_set.h"
#include "engine/access/transaction.h"
#include "engine/types/map_rules.h"

namespace tazmir {

// Constant initialization has it filled before any dynamic initializer runs.
constinit const TCRProvider kAdoNetProvider = {
    .SQLInfo = &kAdoNetSQLInfo,
    .CommandClass = MakeInstance<TCRCommand, TAdoNetCommand>,
    .TransactionClass = MakeInstance<TCRTransaction, TAdoNetTransaction>,
    .MapRulesClass = MakeInstance<TCRMapRules, TAdoNetMapRules>,
    .RecordSetClass = MakeInstance<TCRRecordSet, TAdoNetRecordSet>,
    .LoaderClass = MakeInstance<TCRLoader, TAdoNetLoader>,
    .MetaDataClass = MakeInstance<TCRMetaData, TAdoNetMetaData>,
};

}  // namespace tazmir
