// The extract engine: spool, re-indent, encode, archive. Every file it makes
// is a hidden temporary (".lmt-*.part") in the target folder until the
// archive is renamed into place, and each is removed on every exit.
#include "opendata/extract.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/xml_text.h"
#include "platform/archive/zip_archive.h"
#include "platform/db/connection.h"
#include "platform/files/file_errors.h"
#include "platform/settings/settings.h"
#include "platform/text/codepage.h"
#include "platform/variant/text_functions.h"
#include "platform/xml/stream_indent.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

thread_local std::function<void()> t_file_work;

constexpr char kDeclaration[] = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

// A hidden temporary file in `folder`, removed when the object goes unless
// it was kept.
class TempFile {
 public:
  explicit TempFile(const std::string& folder) {
    std::string templ = folder + "/.lmt-XXXXXX.part";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), 5);
    if (fd < 0) {
      int e = errno;
      throw folder_error(e == ENOENT || e == ENOTDIR ? kErrPathNotFound : kErrPathFileAccess,
                         "Não foi possível criar arquivo na pasta de exportação", folder, std::strerror(e));
    }
    path_ = buf.data();
    file_ = fdopen(fd, "wb");
    if (!file_) {
      close(fd);
      unlink(path_.c_str());
      throw file_error(kErrPathFileAccess, "Não foi possível abrir", path_);
    }
  }
  ~TempFile() {
    if (file_) fclose(file_);
    unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void write(std::string_view s) {
    if (!s.empty() && fwrite(s.data(), 1, s.size(), file_) != s.size()) fail();
  }
  // Closes the file, raising when any write failed (a full disk shows here).
  void finish() {
    FILE* f = file_;
    file_ = nullptr;
    if (ferror(f) | fclose(f)) fail();
  }
  // Drops everything written after the first `size` bytes.
  void rewind_to(size_t size) {
    if (fflush(file_) != 0 || ftruncate(fileno(file_), static_cast<off_t>(size)) != 0 ||
        fseek(file_, static_cast<long>(size), SEEK_SET) != 0)
      fail();
  }
  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void fail() {
    throw file_error(kErrPathFileAccess, "Não foi possível gravar", path_, std::strerror(errno));
  }
  std::string path_;
  FILE* file_ = nullptr;
};

// The body being spooled. Texts are held until the first row adds something
// other than blanks, so an extract with nothing to write creates no file.
class Spool {
 public:
  explicit Spool(const std::string& folder) : folder_(folder) {}

  void text(std::string_view s) {
    if (file_) file_->write(s);
    else pending_.append(s);
  }
  void row_text(std::string_view s) {
    if (s.find_first_not_of(' ') != std::string_view::npos) part_blank_ = false;
    if (!file_ && (!part_blank_ || pending_.size() > (1u << 20))) open();
    text(s);
  }
  void start_part() { part_blank_ = true; }
  bool part_blank() const { return part_blank_; }
  // The finished spool's path; opens it now when no row did.
  TempFile& finish() {
    if (!file_) open();
    file_->finish();
    return *file_;
  }

 private:
  void open() {
    file_ = std::make_unique<TempFile>(folder_);
    file_->write(pending_);
    pending_.clear();
  }
  std::string folder_;
  std::unique_ptr<TempFile> file_;
  std::string pending_;
  bool part_blank_ = true;
};

std::string tag(const char* name, bool closing) {
  return std::string(closing ? "</" : "<") + name + ">";
}

// Appends one row's fragment to the spool as the part's rule makes it.
void add_row(Spool& spool, const ExtractPart& part, const db::RowView& row) {
  bool null = row.size() == 0 || row.is_null(0);
  std::string_view fragment = null ? std::string_view() : row.text(0);
  switch (part.rule) {
    case RowRule::AsIs:
      spool.row_text(fragment);
      break;
    case RowRule::Record:
      spool.row_text(tag(part.record, false));
      spool.row_text(fragment);
      spool.row_text(tag(part.record, true));
      break;
    case RowRule::Retag: {
      if (null) break;
      std::string open = part.open_tag, close = part.close_tag;
      std::string text = SubstituiTexto(std::string(fragment), open, tag(part.record, false) + open);
      spool.row_text(SubstituiTexto(text, close, close + tag(part.record, true)));
      break;
    }
  }
}

// Writes `spool` into `entry`: the declaration, then the body re-indented
// when asked and well-formed, else as spooled, all in ISO-8859-1.
void write_entry(const std::string& spool_path, bool indent, TempFile& entry) {
  entry.write(kDeclaration);
  Latin1Stream latin1;
  std::string buf;
  auto put = [&](std::string_view piece) {
    latin1.append(buf, piece);
    entry.write(buf);
    buf.clear();
  };
  // The indenter writes as it reads; when it starts again, or fails
  // half-way and the spooled text goes in instead, the entry goes back to
  // just after the declaration.
  auto restart = [&] {
    entry.rewind_to(sizeof kDeclaration - 1);
    latin1 = Latin1Stream();
    buf.clear();
  };
  if (!indent || !xml::indent_file(spool_path, put, restart)) {
    if (indent) restart();
    FILE* in = fopen(spool_path.c_str(), "rb");
    if (!in) throw file_error(kErrPathFileAccess, "Não foi possível ler", spool_path);
    std::vector<char> chunk(1 << 16);
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), in)) > 0) put(std::string_view(chunk.data(), n));
    bool bad = ferror(in);
    fclose(in);
    if (bad) throw file_error(kErrPathFileAccess, "Não foi possível ler", spool_path);
  }
  latin1.finish(buf);
  entry.write(buf);
}

}  // namespace

void observe_extract_file_work(std::function<void()> observer) { t_file_work = std::move(observer); }

std::string extract_error_text() {
  try {
    throw;
  } catch (const Error& e) {
    return "ERRO#" + e.description();
  } catch (const std::exception& e) {
    return std::string("ERRO#") + e.what();
  } catch (...) {
    return "ERRO#Erro desconhecido";
  }
}

void cut_database(std::string& strData, DatabaseCut cut) {
  if (strData.empty() || strData[0] != '|') return;
  std::string_view rest = std::string_view(strData).substr(1);
  if (cut == DatabaseCut::BetweenBars) {
    strData = std::string(rest.substr(0, rest.find('|')));
    return;
  }
  // Twenty characters, not bytes: a UTF-8 sequence is never cut.
  size_t end = 0;
  for (int n = 0; n < 20 && end < rest.size(); ++n) {
    ++end;
    while (end < rest.size() && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80) ++end;
  }
  strData = trim(rest.substr(0, end));
}

std::string extract_folder(const std::string& stCaminhoArquivo) {
  return stCaminhoArquivo.empty() ? component_folder() : stCaminhoArquivo;
}

std::string run_extract(Conexao& conn, const std::string& server, const std::string& database,
                        const ExtractSpec& spec, const ExtractCall& call) {
  try {
    conn.AbreBanco(server, database);
    Spool spool(call.folder);
    if (spec.root) spool.text(tag(spec.root, false));
    bool empty = false;
    for (size_t p = 0; p < spec.parts.size(); ++p) {
      const ExtractPart& part = spec.parts[p];
      const ExtractStatement& st = call.statements.at(p);
      spool.text(part.open);
      spool.start_part();
      size_t rows = 0;
      read_forward_snapshot(st.sql, conn, st.values, [&](const db::RowView& row) {
        ++rows;
        add_row(spool, part, row);
      });
      spool.text(part.close);
      if (part.decides && (spec.empty_when == EmptyWhen::NoRow ? rows == 0 : spool.part_blank())) empty = true;
    }
    if (empty) {
      conn.FechaBanco();
      return "";
    }
    if (spec.root) spool.text(tag(spec.root, true));
    // The reads are done: the warehouse's read lock is let go before the
    // indenting and the archive, which read nothing and may take long.
    db::end_shared_reads();
    if (t_file_work) t_file_work();
    TempFile& body = spool.finish();
    TempFile entry(call.folder);
    write_entry(body.path(), spec.indent, entry);
    entry.finish();
    archive::write_single_entry(call.folder + "/" + call.archive_name, call.entry_name, entry.path());
    conn.FechaBanco();
    return call.archive_name;
  } catch (...) {
    std::string text = extract_error_text();
    conn.FechaBanco();
    return text;
  }
}

}  // namespace lumetra
