#include "engine/dynamics/provider.h"

#include "engine/access/transaction.h"
#include "engine/types/map_rules.h"

namespace tazmir {

constinit const TCRProvider kDynamicsProvider = {
    .SQLInfo = &kAdoNetSQLInfo,
    .CommandClass = MakeInstance<TCRCommand, TDynamicsCommand>,
    .TransactionClass = MakeInstance<TCRTransaction, TAdoNetTransaction>,
    .MapRulesClass = MakeInstance<TCRMapRules, TAdoNetMapRules>,
};

}  // namespace tazmir
