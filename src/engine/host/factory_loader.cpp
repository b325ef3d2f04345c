#include "engine/host/factory_loader.h"

#include <utility>

#include "engine/abi/interfaces.h"
#include "engine/host/connection_api.h"
#include "engine/host/engine_host.h"
#include "engine/host/errors.h"
#include "runtime/format.h"
#include "runtime/utf.h"

namespace tazmir {
namespace {

struct TReleaseObject {
  void operator()(EngineHandle object) const { ReleaseObject(object); }
};
using TObjectReference = std::unique_ptr<void, TReleaseObject>;

TObjectReference QueryInterface(const TObjectReference& object, TEngineInterface interface) {
  auto* query = SlotOf<EngineQueryInterface>(object.get(), kQueryInterfaceSlot);
  const TGUID id = InterfaceId(interface);
  EngineHandle result = nullptr;
  if (query(object.get(), &id, &result) != 0) throw EInvalidCast();
  return TObjectReference(result);
}

}  // namespace

TAdoNetFactoryLoader::TAdoNetFactoryLoader(std::string engine_file_name, std::string sub_folder)
    : names_(std::move(engine_file_name), std::move(sub_folder)) {}

void TAdoNetFactoryLoader::Load() {
  const std::lock_guard lock(mutex_);
  Start();
  ++load_count_;
}

void TAdoNetFactoryLoader::Unload() {
  const std::lock_guard lock(mutex_);
  if (load_count_ > 0 && --load_count_ == 0) factory_.reset();
}

IAdoNetProviderFactory TAdoNetFactoryLoader::GetFactory() {
  const std::lock_guard lock(mutex_);
  if (!factory_) {
    Start();
    factory_ = flat_api_ ? CreateFlatFactory() : CreateObjectFactory();
  }
  return factory_;
}

void TAdoNetFactoryLoader::Start() {
  if (!host_) host_ = std::make_shared<TEngineHost>(names_);
  if (host_->Mode() != THostMode::kHostFxr || flat_api_) return;
  const auto find = [&](std::string_view group, const char* name) {
    return host_->GetManagedFunction(group, name);
  };
  flat_api_ = std::make_shared<TAdoNetApi>(host_, BindEntryPoints(find));
}

IAdoNetProviderFactory TAdoNetFactoryLoader::CreateFlatFactory() const {
  EngineHandle error = nullptr;
  if (EngineHandle factory = flat_api_->Entries().CreateFactory(&error)) {
    return std::make_shared<TAdoNetFactoryApi>(flat_api_, factory);
  }
  throw EInitializationError(error ? flat_api_->ReadString(error) : "Initialization error");
}

IAdoNetProviderFactory TAdoNetFactoryLoader::CreateObjectFactory() const {
  const std::string not_initialized = Format(SAdoNetEngineNotInitialized, names_.FileName());
  EngineHandle created = nullptr;
  const char16_t* error = nullptr;
  host_->GetCreateIFactory()(&created, &error);
  const TObjectReference object(created);
  if (!object) {
    throw EInitializationError(not_initialized + (error && *error ? "\r\n" + ToUtf8(error) : ""));
  }

  TObjectReference factory = QueryInterface(object, TEngineInterface::IAdoNetProviderFactory);
  const TObjectReference base = QueryInterface(object, TEngineInterface::IAdoNetBase);
  if (!factory || !base) throw EInitializationError(not_initialized);
  auto api = std::make_shared<TAdoNetApi>(host_, BindObjectSlots(base.get()));
  return std::make_shared<TAdoNetFactoryApi>(std::move(api), factory.release());
}

}  // namespace tazmir
