#include "engine/host/factory_loader.h"

#include <filesystem>
#include <optional>

#include "engine/host/connection_api.h"
#include "engine/host/errors.h"
#include "engine/standin_fixture.h"
#include "support/raises.h"

namespace tazmir::test {
namespace {

namespace fs = std::filesystem;

constexpr char kNotFound[] = "\"Tazmir.Python.DynamicsEngine.dll\" can't be found";
constexpr char kNotLoaded[] = "\"Tazmir.Python.DynamicsEngine.dll\" can't be loaded";
constexpr char kNotInitialized[] = "\"Tazmir.Python.DynamicsEngine.dll\" can't be initialized";
constexpr char kConfigFile[] = "Tazmir.Python.DynamicsEngine.runtimeconfig.json";

std::string Laid(const char* sub_folder, const char* file) {
  return TEngineNames(kEngineFile, sub_folder).Directory() + file;
}

// An engine folder that a test fills by hand.
class EngineFolder : public testing::Test {
 protected:
  EngineFolder() { fs::create_directory(folder_ / "x86_64"); }

  std::string PathOf(const std::string& name) { return folder_ / ("x86_64/" + name); }
  void Put(const std::string& name, const std::string& original) {
    fs::remove(PathOf(name));
    fs::copy_file(original, PathOf(name));
  }
  void PutEngine() { Put(kEngineFile, Laid(kNativeEngine, kEngineFile)); }

  TempDir folder_;
  TAdoNetFactoryLoader loader_{kEngineFile, fs::relative(folder_.Path(), GetModuleFolder())};
};

TEST_F(EngineFolder, WithoutARuntimeTheEngineIsANativeLibrary) {
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotFound);

  // Neither a resolver without its configuration nor a folder named like the runtime counts.
  Put("libhostfxr.so", Laid(kHostFxrEngine, "libhostfxr.so"));
  fs::create_directory(PathOf("coreclr.dll"));
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotFound);

  PutEngine();
  loader_.Load();
  EXPECT_TRUE(loader_.GetFactory()->CreateConnection());
}

TEST_F(EngineFolder, AHostThatIsBrokenOrLacksAnExportCannotBeLoaded) {
  PutEngine();
  folder_.Write("x86_64/coreclr.dll", "not a library");
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotLoaded);
  Put("coreclr.dll", Laid(kHostFxrEngine, "libhostfxr.so"));
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotLoaded);

  Put(kConfigFile, Laid(kHostFxrEngine, kConfigFile));
  Put("libhostfxr.so", Laid(kCoreClrEngine, "coreclr.dll"));
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotLoaded);
}

TEST_F(EngineFolder, TheResolverGoesFirstAndBindsOnceTheEngineIsThere) {
  folder_.Write("x86_64/coreclr.dll", "not a library");
  Put(kConfigFile, Laid(kHostFxrEngine, kConfigFile));
  fs::create_symlink(Laid(kHostFxrEngine, "libhostfxr.so"), PathOf("libhostfxr.so"));
  EXPECT_RAISES(loader_.Load(), EInitializationError, kNotLoaded);
  PutEngine();
  loader_.Load();
  EXPECT_TRUE(loader_.GetFactory()->CreateConnection());
}

TEST_F(EngineFolder, ANativeEngineMustExportItsFactory) {
  Put(kEngineFile, Laid(kCoreClrEngine, "coreclr.dll"));
  loader_.Load();
  EXPECT_RAISES(loader_.GetFactory(), EInitializationError, kNotLoaded);
}

TEST(FactoryLoader, TheSubFolderDefaultsToTheProvidersName) {
  EXPECT_EQ(TAdoNetFactoryLoader(kEngineFile, "").GetEngineDirectory(),
            GetModuleFolder() + "Dynamics/x86_64/");
}

TEST(FactoryLoader, EveryEntryMustBindAndALaterLoadBindsAgain) {
  StandIn engine;
  for (const int32_t status : {-1, 0}) {
    TAdoNetFactoryLoader loader(kEngineFile, kHostFxrEngine);
    engine.Withhold("SetParameterAsBytes", status);
    EXPECT_RAISES(loader.Load(), EInitializationError, kNotLoaded);
    loader.Load();
    EXPECT_TRUE(loader.GetFactory()->CreateConnection());
  }
}

TEST(FactoryLoader, AFailingFactoryGivesTheEnginesText) {
  struct Case {
    const char* sub_folder;
    const char* text;
    std::string message;
  };
  for (const Case& c :
       {Case{kHostFxrEngine, "Keine Lizenz für dich", "Keine Lizenz für dich"},
        Case{kHostFxrEngine, nullptr, "Initialization error"},
        Case{kCoreClrEngine, "für", kNotInitialized + std::string("\r\nfür")},
        Case{kNativeEngine, "", kNotInitialized}, Case{kNativeEngine, nullptr, kNotInitialized}}) {
    StandIn engine(c.sub_folder);
    const int32_t handles = engine.LiveHandles();
    TAdoNetFactoryLoader loader(kEngineFile, c.sub_folder);
    loader.Load();
    engine.Fail("CreateFactory", c.text);
    EXPECT_RAISES(loader.GetFactory(), EInitializationError, c.message);
    EXPECT_EQ(engine.LiveHandles(), handles);
    EXPECT_TRUE(loader.GetFactory());
  }
}

TEST(FactoryLoader, TheLastUnloadLetsGoOfTheFactory) {
  for (const char* sub_folder : {kHostFxrEngine, kCoreClrEngine, kNativeEngine}) {
    const StandIn engine(sub_folder);
    const int32_t handles = engine.LiveHandles();
    TAdoNetFactoryLoader loader(kEngineFile, sub_folder);
    loader.Unload();  // As after a failed Load.
    loader.Load();
    loader.Load();
    EXPECT_EQ(loader.GetFactory(), loader.GetFactory());
    loader.Unload();
    EXPECT_EQ(engine.LiveHandles(), handles + 1) << sub_folder;
    loader.Unload();
    EXPECT_EQ(engine.LiveHandles(), handles) << sub_folder;
  }
}

TEST(FactoryLoader, TheRuntimeStartsOnceAndOutlivesItsLastObject) {
  const auto runtime = TSharedLibrary::Load(Laid(kCoreClrEngine, "coreclr.dll")).value();
  auto* running_runtimes = runtime.Find<int32_t()>("standin_running_runtimes");
  std::optional<TAdoNetFactoryLoader> loader(std::in_place, kEngineFile, kCoreClrEngine);
  EXPECT_EQ(running_runtimes(), 0);
  loader->Load();
  loader->Unload();
  loader->Load();
  IAdoNetConnection connection = loader->GetFactory()->CreateConnection();
  loader.reset();
  EXPECT_EQ(running_runtimes(), 1);
  EXPECT_EQ(connection->GetConnectionState(), TAdoNetConnectionState::Closed);
  connection.reset();
  EXPECT_EQ(running_runtimes(), 0);
}

}  // namespace
}  // namespace tazmir::test
