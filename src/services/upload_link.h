// Links to documents uploaded under the portal's web folder: the web folder
// named by the application folder, and the download link of a stored file,
// which keeps the file's name inside its upload area. The contract sections
// and the competition documents write the same link with their own area.
//
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "platform/variant/variant.h"

namespace lumetra {

// The web folder of an application folder path: its second-to-last piece,
// split at "\" or "/"; error 9 with fewer than two pieces. `cleaned` trims it
// and removes its blanks.
std::string web_folder(const std::string& path, bool cleaned);

// '<a href="/FOLDER' AREA 'NAME" download><img ...></a>': NAME the stored
// path's last piece (split at "\" or "/"), FOLDER and NAME percent-encoded;
// error 5 for a Null, empty, "." or ".." name, so no link leaves the area.
std::string download_link(const std::string& folder, std::string_view area, const Variant& stored_path);

}  // namespace lumetra
