#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/host/engine_names.h"
#include "engine/host/handle.h"

namespace tazmir {

// Starts one engine, at most once, and hands out its provider factory.
//
// The host is stopped when the loader and every object of the engine have gone. Failures raise
// EInitializationError, and the next call tries again. Thread-safe.
class TAdoNetFactoryLoader {
 public:
  // Starts nothing. The sub-folder is taken from the folder of the module.
  TAdoNetFactoryLoader(std::string engine_file_name, std::string sub_folder);

  [[nodiscard]] std::string GetEngineDirectory() const { return names_.Directory(); }

  // Starts the engine, unless it runs, and counts one user.
  void Load();
  // When the last user has left, the loader lets go of the factory. The engine runs on.
  void Unload();

  // The same factory for every caller. Starts the engine if no Load has.
  [[nodiscard]] IAdoNetProviderFactory GetFactory();

 private:
  void Start();
  [[nodiscard]] IAdoNetProviderFactory CreateFlatFactory() const;
  [[nodiscard]] IAdoNetProviderFactory CreateObjectFactory() const;

  const TEngineNames names_;

  std::mutex mutex_;  // Guards what follows.
  int load_count_ = 0;
  std::shared_ptr<const TEngineHost> host_;
  std::shared_ptr<const TAdoNetApi> flat_api_;  // Only with the host resolver.
  IAdoNetProviderFactory factory_;
};

}  // namespace tazmir
