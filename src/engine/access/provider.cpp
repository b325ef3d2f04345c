#include "engine/access/provider.h"

#include "engine/access/command.h"
#include "engine/access/transaction.h"
#include "engine/types/map_rules.h"

namespace tazmir {

constinit const TCRProvider kAdoNetProvider = {
    .SQLInfo = &kAdoNetSQLInfo,
    .CommandClass = MakeInstance<TCRCommand, TAdoNetCommand>,
    .TransactionClass = MakeInstance<TCRTransaction, TAdoNetTransaction>,
    .MapRulesClass = MakeInstance<TCRMapRules, TAdoNetMapRules>,
};

}  // namespace tazmir
