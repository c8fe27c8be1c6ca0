// The settings file: defaults, comments, and errors that name the unknown
// key or the unreadable file.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/variant/error.h"

namespace lumetra {
namespace {

// The directory name joins the process id and the test's name, so tests run in parallel processes
// do not overwrite each other's files.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lumetra_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // Installed settings outlive the test object; putting the defaults back keeps one test's
    // values from reaching the next.
    install_settings(Settings());
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a reader.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir_;
};

// A load that succeeds gives number 0 and an empty description, so a test that expects an error
// fails on its own check instead of on an exception.
Error error_of(const std::string& path) {
  try {
    Settings::from_file(path);
  } catch (const Error& e) {
    return e;
  }
  return Error(0, "");
}

TEST_F(SettingsFile, DefaultsWithoutAFile) {
  Settings s;
  EXPECT_EQ(s.get("driver"), "sqlite");
  EXPECT_EQ(s.get("odbc.driver"), "FreeTDS");
  EXPECT_EQ(s.get("locale"), "pt_BR");
  // A known key without a value reads as the empty text, while a key that is not known throws, as
  // ErrorsNameTheKeyOrTheFile checks.
  EXPECT_EQ(s.get("db.user"), "");
}

TEST_F(SettingsFile, ReadsKeysValuesAndComments) {
  // The password is the first line without its line end: both the carriage return and the second
  // line must be dropped.
  std::string pw = write("senha", "s3gr3do\r\nsegunda linha\n");
  std::string path = write("lumetra.conf",
                           "# instalação de teste\n"
                           "\n"
                           "driver = odbc   # SQL Server\n"
                           "  db.user=portal\n"
                           "db.password_file = " + pw + "\n"
                           "component.folder = /srv/lumetra/bin/\n");
  Settings s = Settings::from_file(path);
  EXPECT_EQ(s.get("driver"), "odbc");
  EXPECT_EQ(s.get("db.user"), "portal");
  EXPECT_EQ(s.db_password(), "s3gr3do");
  EXPECT_EQ(s.get("locale"), "pt_BR");
  // component_folder() takes no settings argument and reads the installed ones, so `s` has to be
  // installed first. The closing slash of the value is dropped.
  install_settings(s);
  EXPECT_EQ(component_folder(), "/srv/lumetra/bin");
}

TEST_F(SettingsFile, AByteOrderMarkAtTheStartIsNothing) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the "d" of "driver" is one.
  EXPECT_EQ(Settings::from_file(write("bom.conf", "\xEF\xBB\xBF" "driver = odbc\nlocale = en_US\n")).get("driver"), "odbc");
  EXPECT_EQ(Settings::from_file(write("bom2.conf", "\xEF\xBB\xBF# comentário\ndriver = odbc\n")).get("driver"), "odbc");
  // Anywhere else it is still part of a key.
  EXPECT_NE(error_of(write("bom3.conf", "driver = odbc\n\xEF\xBB\xBFlocale = en_US\n")).description().find("desconhecida"),
            std::string::npos);
}

TEST_F(SettingsFile, ErrorsNameTheKeyOrTheFile) {
  std::string typo = write("typo.conf", "driver = sqlite\nwarehose = /tmp\n");
  Error e = error_of(typo);
  EXPECT_NE(e.number(), 0);
  EXPECT_NE(e.description().find("'warehose'"), std::string::npos) << e.description();
  EXPECT_NE(e.description().find(typo), std::string::npos) << e.description();

  std::string no_eq = write("noeq.conf", "driver sqlite\n");
  e = error_of(no_eq);
  EXPECT_NE(e.description().find(no_eq), std::string::npos) << e.description();

  std::string missing = (dir_ / "nao-existe.conf").string();
  e = error_of(missing);
  EXPECT_EQ(e.number(), kErrFileNotFound);
  EXPECT_NE(e.description().find(missing), std::string::npos) << e.description();

  Settings s;
  // set() accepts the path of a missing file; the error comes when db_password() reads it.
  s.set("db.password_file", missing);
  try {
    s.db_password();
    ADD_FAILURE() << "no error";
  } catch (const Error& err) {
    EXPECT_NE(err.description().find(missing), std::string::npos);
  }
  EXPECT_THROW(s.get("nao.existe"), Error);
  EXPECT_THROW(s.set("nao.existe", "1"), Error);
}

TEST_F(SettingsFile, ANameTheSystemRefusesIsAValueThatCannotWork) {
  // A file name longer than any the system takes: an error naming the key,
  // as for a file that does not exist, not an exception of the file system.
  const std::string too_long = "/tmp/" + std::string(300, 'u');
  for (const char* key : {"warehouse", "db.password_file", "auth.token_key_file"}) {
    Error e = error_of(write("longo.conf", std::string(key) + " = " + too_long + "\n"));
    EXPECT_NE(e.description().find(key), std::string::npos) << key << ": " << e.description();
  }
  // So is a settings file of such a name: unreadable, like a missing one.
  EXPECT_EQ(error_of(too_long).number(), kErrFileNotFound);
}

TEST_F(SettingsFile, TheEnvironmentNamesTheFile) {
  std::string path = write("env.conf", "locale = en_US\n");
  ::setenv("LUMETRA_CONFIG", path.c_str(), 1);
  // The variable is read again at each call: the second call must see the bad file, whose key is
  // unknown, and not the first one.
  load_settings();
  EXPECT_EQ(settings().get("locale"), "en_US");
  std::string bad = write("bad.conf", "chave = 1\n");
  ::setenv("LUMETRA_CONFIG", bad.c_str(), 1);
  EXPECT_THROW(load_settings(), Error);
  ::unsetenv("LUMETRA_CONFIG");
}

}  // namespace
}  // namespace lumetra
