#pragma once

#include <memory>

namespace tazmir {

class TCRCommand;
class TCRLoader;
class TCRMapRules;
class TCRMetaData;
class TCRRecordSet;
class TCRTransaction;
class TSQLInfo;

// A class reference: MakeInstance<TCRCommand, TItsOwnCommand>.
template <class Base>
using TClassOf = std::unique_ptr<Base> (*)();

template <class Base, class Derived = Base>
[[nodiscard]] std::unique_ptr<Base> MakeInstance() {
  return std::make_unique<Derived>();
}

// The family of classes that work with one kind of connection. A provider has one, as a constant.
struct TCRProvider {
  const TSQLInfo* SQLInfo;
  TClassOf<TCRCommand> CommandClass;
  TClassOf<TCRTransaction> TransactionClass;
  TClassOf<TCRMapRules> MapRulesClass;

  // Null for what the provider lacks.
  TClassOf<TCRRecordSet> RecordSetClass;
  TClassOf<TCRLoader> LoaderClass;
  TClassOf<TCRMetaData> MetaDataClass;
};

}  // namespace tazmir
