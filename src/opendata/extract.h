// The open-data extract engine. An extract reads ready-made XML fragments
// from the warehouse (a GeraXML_ view or a procedure), joins them into one
// document and hands it back as the only entry of a zip archive. Each of the
// sixteen members is an ExtractSpec (fixed data: body parts, row rule, root,
// indenting, emptiness) plus an ExtractCall (one call's statements, names and
// folder), fed to run_extract, which:
//   1. opens the object's connection with its server and database;
//   2. runs each part's statement through the query runner's forward read,
//      spooling the part's opening text, every row as its rule makes it and
//      the part's closing text to a temporary file in the target folder (made
//      at the first row, so an empty result touches nothing);
//   3. returns "" when the deciding part is empty (no row, or a body blank
//      but for spaces, whichever the member counts);
//   4. ends the call's shared read of the warehouse (its reads are done; the
//      connection stays open), then re-indents the spool as FormataXML would (streamed; a body that is not
//      well-formed goes in as spooled), puts the ISO-8859-1 declaration and
//      CR LF before it, encodes it to ISO-8859-1 (&#N; above U+00FF) and
//      writes the archive, which appears whole or not at all;
//   5. closes the connection on every exit and returns the archive's name.
// Any failure is "ERRO#" and its description; temporary files never remain.
// Neither the rows nor the document are ever held whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/variant/variant.h"

namespace lumetra {

// How one row's fragment (its first column) becomes body text. A Null
// fragment adds nothing (a record element around it stays, empty).
enum class RowRule {
  AsIs,    // the fragment as it comes
  Record,  // "<record>", the fragment, "</record>"
  Retag,   // open_tag -> "<record>" open_tag; close_tag -> close_tag "</record>"
};

// When an extract has nothing to write.
enum class EmptyWhen {
  NoRow,      // the deciding part's statement returned no row
  BlankBody,  // the deciding part's rows, spaces at both ends removed, are empty
};

struct ExtractPart {
  const char* open = "";   // written before the part's rows (a root's opening tag)
  const char* close = "";  // written after them
  RowRule rule = RowRule::AsIs;
  const char* record = nullptr;     // Record and Retag: the record element's name
  const char* open_tag = nullptr;   // Retag: the fragment's first tag
  const char* close_tag = nullptr;  // Retag: the fragment's last tag
  bool decides = true;              // whether this part's emptiness empties the extract
};

struct ExtractSpec {
  std::vector<ExtractPart> parts;  // in body order
  const char* root = nullptr;      // element around all parts; nullptr for none
  bool indent = true;
  EmptyWhen empty_when = EmptyWhen::NoRow;
};

// One part's statement: its text (with "?" markers) and bound values.
struct ExtractStatement {
  std::string sql;
  std::vector<Variant> values;
};

struct ExtractCall {
  std::vector<ExtractStatement> statements;  // one per part of the ExtractSpec
  std::string entry_name;                    // the archive's one entry
  std::string archive_name;                  // returned on success
  std::string folder;                        // target folder, used as given
};

// Runs an extract on `conn`, opened with `server` and `database`. Returns
// the archive's name, "" when there is nothing to write, or "ERRO#" and the
// failure's description. Never raises.
std::string run_extract(Conexao& conn, const std::string& server, const std::string& database,
                        const ExtractSpec& spec, const ExtractCall& call);

// How a member reads a database handed over after a "|" (the host's way of
// naming the warehouse of another entity). The object keeps the cut name.
enum class DatabaseCut {
  After20,      // "|" then up to 20 characters, blanks at both ends removed
  BetweenBars,  // the text between the first "|" and the next (or the end)
};
void cut_database(std::string& strData, DatabaseCut cut);

// The folder an extract writes into: `stCaminhoArquivo` when not empty, else
// the component's own folder.
std::string extract_folder(const std::string& stCaminhoArquivo);

// "ERRO#" and the description of the error being handled (inside a catch).
std::string extract_error_text();

// Receives a call on this thread when an extract has read its last row and
// begins its file work (indenting, encoding, the archive), for tests; an
// empty function stops it.
void observe_extract_file_work(std::function<void()> observer);

}  // namespace lumetra
