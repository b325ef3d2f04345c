// What a TDynamicsConnection works with. Each class differs little from its base.
#pragma once

#include <memory>
#include <string_view>

#include "engine/access/command.h"
#include "engine/access/metadata.h"
#include "engine/access/param_desc.h"
#include "engine/access/record_set.h"

namespace tazmir {

extern const TCRProvider kDynamicsProvider;

class TDynamicsParamDesc : public TAdoNetParamDesc {
 public:
  TDynamicsParamDesc() { guid_bytes_ = true; }
};

class TDynamicsCommand : public TAdoNetCommand {
 public:
  TDynamicsCommand() : TAdoNetCommand(kDynamicsProvider) {}

 protected:
  [[nodiscard]] std::unique_ptr<TParamDesc> CreateParamDesc() const override {
    return std::make_unique<TDynamicsParamDesc>();
  }
};

class TDynamicsRecordSet : public TAdoNetRecordSet {
 public:
  TDynamicsRecordSet() : TAdoNetRecordSet(std::make_unique<TDynamicsCommand>()) {}

  // The service calls an entity's key "accountid", "contactid" and so on.
  [[nodiscard]] bool IsKeyFieldName(std::string_view name) const override {
    return name.ends_with("id");
  }
};

class TDynamicsMetaData : public TAdoNetMetaData {
 public:
  TDynamicsMetaData() : TAdoNetMetaData(std::make_unique<TDynamicsRecordSet>()) {}
};

}  // namespace tazmir
