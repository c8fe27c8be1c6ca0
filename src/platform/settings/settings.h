// The installation's settings: one file of "key = value" lines ("#" starts a
// comment), named by LUMETRA_CONFIG, else lumetra.conf in the component's
// folder; with neither, the defaults. An unknown key or an unreadable named
// file is an error that names it; so is a value that cannot work (a driver
// other than sqlite or odbc, a missing warehouse folder, an unreadable
// password file, a time-out or port that is not one), with its line. The database login lives here and nowhere
// else: the component holds no built-in credentials.
//
// Thread safety: settings are loaded once and read-only afterwards; tests
// replace them with install_settings() before any use on other threads.
#pragma once

#include <map>
#include <string>

namespace lumetra {

class Settings {
 public:
  // The defaults, with no file read.
  Settings();

  // Reads `path`; raises Error naming the file or the unknown key.
  static Settings from_file(const std::string& path);

  // The value of a known key ("driver", "warehouse", ...). Unknown keys raise.
  const std::string& get(const std::string& key) const;
  // Sets a known key; unknown keys raise.
  void set(const std::string& key, const std::string& value);

  // The database password: db.password, or the first line of db.password_file.
  std::string db_password() const;

 private:
  std::map<std::string, std::string> values_;
};

// The settings in force, loaded on first use.
const Settings& settings();
// Replaces the settings in force (the command-line host's --config, tests).
void install_settings(const Settings& s);
// Loads the settings now, from LUMETRA_CONFIG or the component's folder, so
// that a bad file is reported before any object is created.
void load_settings();

// The folder of liblumetra.so, or the component.folder setting; no trailing "/".
std::string component_folder();

}  // namespace lumetra
