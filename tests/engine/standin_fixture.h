// The stand-in engine, as the tests of this layer see it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform/shared_library.h"
#include "support/files.h"

namespace tazmir::test {

inline constexpr char kEngineFile[] = "Tazmir.Python.DynamicsEngine.dll";

// The sub-folders beside the test program that hold the engine in each host mode.
inline constexpr char kHostFxrEngine[] = "Dynamics365";
inline constexpr char kCoreClrEngine[] = "coreclr/Dynamics365";
inline constexpr char kNativeEngine[] = "native/Dynamics365";

// Watches and disturbs the engine in one sub-folder. It logs the calls for as long as this object
// lives.
class StandIn {
 public:
  explicit StandIn(const std::string& sub_folder = kHostFxrEngine);
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  ~StandIn();

  [[nodiscard]] int32_t LiveHandles() const;
  [[nodiscard]] int32_t LiveFactories() const;

  // The calls so far whose entry starts with `prefix`, each as "SetCommandTimeout(60)".
  [[nodiscard]] std::vector<std::string> Calls(std::string_view prefix = {}) const;
  // What stands in the brackets of the entry's last call. There must have been one.
  [[nodiscard]] std::string LastArguments(const std::string& entry) const;
  void ClearCalls();

  // After `spared` more calls, the entry fails once. A null message leaves no error text.
  void Fail(const char* entry, const char* message, int32_t spared = 0, int32_t status = -1);
  // The next attempt to bind the entry gives `status` and no function.
  void Withhold(const char* entry, int32_t status);

 private:
  TSharedLibrary library_;
};

// A test with a database file of its own. It fails if it leaves any handle but a factory behind.
class EngineTest : public testing::Test {
 protected:
  explicit EngineTest(const std::string& sub_folder = kHostFxrEngine);
  ~EngineTest() override;

  // What to give as the server.
  [[nodiscard]] std::string DatabasePath() const { return folder_ / "engine.db"; }

  // Has Python's sqlite3 run one statement on the file, and gives the repr of its rows, such as
  // "[(1, 'a')]".
  [[nodiscard]] std::string QueryFile(std::string_view sql) const;
  // The same for any number of statements, without a result.
  void RunOnFile(std::string_view script) const;

  TempDir folder_;
  StandIn engine_;

 private:
  [[nodiscard]] int32_t OwnedHandles() const;

  int32_t handles_before_;
};

}  // namespace tazmir::test
