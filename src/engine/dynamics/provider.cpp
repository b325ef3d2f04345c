#include "engine/dynamics/provider.h"

#include "engine/access/loader.h"
#include "engine/access/transaction.h"
#include "engine/types/map_rules.h"

namespace tazmir {

constinit const TCRProvider kDynamicsProvider = {
    .SQLInfo = &kAdoNetSQLInfo,
    .CommandClass = MakeInstance<TCRCommand, TDynamicsCommand>,
    .TransactionClass = MakeInstance<TCRTransaction, TAdoNetTransaction>,
    .MapRulesClass = MakeInstance<TCRMapRules, TAdoNetMapRules>,
    .RecordSetClass = MakeInstance<TCRRecordSet, TDynamicsRecordSet>,
    .LoaderClass = MakeInstance<TCRLoader, TAdoNetLoader>,
    .MetaDataClass = MakeInstance<TCRMetaData, TDynamicsMetaData>,
};

}  // namespace tazmir
