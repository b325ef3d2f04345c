// What a TDynamicsConnection works with. Each class differs little from its base.
#pragma once

#include <memory>

#include "engine/access/command.h"
#include "engine/access/param_desc.h"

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

}  // namespace tazmir
