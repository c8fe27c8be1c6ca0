// The module application path, the export folder and temporary export files.
#include "services/temp_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/variant/error.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Checks how the export folder is derived from the component folder, how long the module path is
// kept, and how temporary files are made in that folder. TestWarehouse supplies the settings. A
// folder changed through w.set is seen at once by the calling thread, while one changed through
// install_settings reaches only threads that have not read the path yet.
TEST(ExportFolder, DropsExactlyThreeCharactersAndAddsFiles) {
  TestWarehouse w;
  // A final slash is not counted among the three characters. "/site/lib64" loses "b64" and becomes
  // "/site/lifiles/"; "/ab" loses everything, which leaves "files/".
  struct Case {
    const char* component;
    const char* folder;
  } cases[] = {
      {"/site/bin", "/site/files/"}, {"/site/dll", "/site/files/"}, {"/site/bin/", "/site/files/"},
      {"/site/lib64", "/site/li" "files/"}, {"/ab", "files/"},
  };
  for (const Case& k : cases) {
    w.set("component.folder", k.component);
    EXPECT_EQ(export_folder(), k.folder) << k.component;
  }
}

TEST(ExportFolder, ModulePathIsKeptPerThreadOnceRead) {
  TestWarehouse w;
  EXPECT_EQ(module_application_path(), w.bin());
  Settings s = w.installed();
  s.set("component.folder", "/elsewhere/bin");
  install_settings(s);
  EXPECT_EQ(module_application_path(), w.bin());  // this thread keeps its value
  std::string other;
  // A new thread has no kept value, so it reads the new setting. The join must come before other
  // is read.
  std::thread([&] { other = module_application_path(); }).join();
  EXPECT_EQ(other, "/elsewhere/bin");
}

TEST(ZzzGeraNomeTemporario, CreatesNewEmptyFilesInTheExportFolder) {
  TestWarehouse w;
  std::string a = zzzGeraNomeTemporario();
  std::string b = zzzGeraNomeTemporario();
  EXPECT_NE(a, b);
  for (const std::string& p : {a, b}) {
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(p.rfind(w.files(), 0), 0u) << p;
    EXPECT_LE(p.size(), 255u);
    EXPECT_TRUE(std::filesystem::is_regular_file(p)) << p;
    EXPECT_EQ(std::filesystem::file_size(p), 0u) << p;
  }
  std::string fresh;
  std::thread([&] { fresh = zzzGeraNomeTemporario(); }).join();
  EXPECT_EQ(fresh.rfind(w.files(), 0), 0u) << fresh;
}

TEST(ZzzGeraNomeTemporario, RaisesWhenTheFileCannotBeMade) {
  TestWarehouse w;
  w.set("component.folder", w.root() + "/nada/mais/bin");  // no parent for the export folder
  EXPECT_THROW(zzzGeraNomeTemporario(), Error);
  // Even without the root, "/" plus 250 letters plus "/files/" makes 258 characters, over the 255
  // checked above.
  w.set("component.folder", w.root() + "/" + std::string(250, 'x') + "/bin");
  try {
    zzzGeraNomeTemporario();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrPathFileAccess);
  }
  // Root ignores the mode bits, so the denial can't be provoked there.
  if (geteuid() != 0) {
    std::filesystem::create_directories(w.files());
    chmod(w.files().c_str(), 0555);
    w.set("component.folder", w.bin());
    try {
      zzzGeraNomeTemporario();
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrPermissionDenied);
    }
    chmod(w.files().c_str(), 0755);
  }
}

}  // namespace
}  // namespace lumetra
