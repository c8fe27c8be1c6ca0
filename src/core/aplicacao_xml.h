// The screen-configuration document: one XML document that gives every
// screen, menu command and field of the portal its title, visibility,
// repetitions and content text. It is kept in Parametros.ds_aplicacaoXML and
// in the file aplicacao.xml in the component's folder.
//
// This header is the module's contract: the per-thread state the document
// routines share, the loader, the look-ups every report calls (often several
// times a page), the store and edit behind the host's doors, and the built-in
// default document.
//
// Every look-up connects, asks the version gate, reads the stored document
// (or the file's stamp) and walks the document, so an edit takes effect on
// the next call on any thread. Only the parse is kept: each thread keeps the
// document it parsed last with what it was parsed from, and parses again
// when the stored text or the file differs. Host-supplied codes are only ever compared with
// node texts in code, never put into a path expression or a statement.
//
// Thread safety: all state is per thread (thread_local). A look-up on one
// thread never sees the connection settings that a door wrote on another.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/conexao.h"
#include "core/module_connection.h"
#include "core/tela.h"
#include "platform/variant/error.h"
#include "platform/variant/variant.h"
#include "platform/xml/xml.h"

namespace lumetra {

class Funcoes;

// --- per-thread module state ---

// The module connection settings (the server and database the document
// routines connect with) are module_connection() of core/module_connection.h.
//
// The module's Conexao and Funcoes, each made on first use on the thread and
// kept for its life. Funcoes serves the version gate and the look-ups that
// feed the default document.
std::shared_ptr<Conexao>& module_conexao();
Funcoes& module_funcoes();

// --- loading ---

// The file's path: the module application path and "/aplicacao.xml".
std::string aplicacao_file_path();

// Loads the document afresh into `doc`: nothing without a connection or when
// the version gate fails (not even the file); else a stored text that is not
// blank, alone (even when it does not parse); else the file when it exists.
// True when a document was parsed. Never raises; when something failed and
// `failure` is given, it receives the error (file errors 53, 70 and 75 leave
// it empty, as do the quiet ends above).
bool load_aplicacao(xml::Document& doc, std::optional<Error>* failure = nullptr);

// load_aplicacao for readers: the same document, shared read-only; the one
// this thread parsed last when the stored text (or the file) is the same.
// nullptr when nothing loaded.
std::shared_ptr<const xml::Document> loaded_aplicacao(std::optional<Error>* failure = nullptr);

// The loaded document's XML text; "" when nothing loaded or it did not
// parse; "Um Erro Ocorreu: N - description" on any other failure.
std::string CarregaAplicacaoXML();

// --- look-ups (each reads the document afresh) ---

// The first entry of the kind (true: Tela elements, false: Comando elements)
// whose Codigo equals `codigo` without regard to case. Not found, or no
// document: Titulo = codigo, Exibir true, Existe false. Found: Titulo from
// Titulo (Tela) or Descricao (Comando), Exibir false only for "false" in any
// case, Repeticoes from a numeric Repeticoes, conteudo from Conteudo, Existe
// true. `caminho` and `unused` are accepted, as callers pass them, and not
// read. Raises Error 91 when an entry walked lacks Codigo or the entry found
// lacks a child it must have, 6 when its Repeticoes does not fit 16 bits.
Tela CarregaTela(bool tela, std::string_view codigo, std::string_view caminho = {}, int unused = 0);

// The generic-link records of `codigo` and its family (entries whose code,
// up to its first "-", matches): "Codigo,Descricao,Titulo,Exibir,[Conteudo,]
// LinkGenerico;" per shown entry that has a LinkGenerico, in document order.
// "" when no document. Raises Error 91 for a missing child it reads.
std::string CarregaTelaGenerico(bool tela, std::string_view codigo);

// "(12,15)": the numeric Destino of every Tela whose code contains `texto`
// (case-sensitive) and whose Exibir is "true" in any case; "" when there is
// none or anything fails.
std::string RetornaDestinosPorCodigo(std::string_view texto);

// "1#Titulo#Exibir|2#...": for each code equal to `prefixo` plus one or two
// characters (case-sensitive), in document order, its number in that list
// and the texts of the second and fifth child elements of its entry. Raises
// when no code qualifies, nothing loads, or an entry has fewer than five
// children.
std::string RetornaNiveisConfiguracao(std::string_view prefixo);

// True when a Comando entry has Codigo equal to `codigo` and Exibir "true",
// both without regard to case. False when no document loads.
bool existe_comando_exibido(std::string_view codigo);

// The same look-ups over a document already parsed, for callers that read
// several entries of one document.
Tela tela_from(const xml::Document& doc, bool tela, std::string_view codigo);
std::string generic_links_from(const xml::Document& doc, bool tela, std::string_view codigo);
std::string destinations_from(const xml::Document& doc, std::string_view texto);
std::string levels_from(const xml::Document& doc, std::string_view prefixo);

// --- store and edit ---

// Stores a whole document ("" stores the default): in every row of Parametros
// (ds_aplicacaoXML bound, ckAtualiza 0) when connected and the version gate
// passes, then always in the file; no connection or a database below the
// gate's version writes the file alone. A text that does not parse is
// refused with Error 5 before anything is written. Every other failure
// raises, with the module connection closed: a default that cannot be built
// or a failing gate statement or update writes nothing; a failing file save
// leaves the table as updated and says so.
void GravaAplicacaoXML(const std::string& texto);

// Edits one entry: the first element whose whole text is `codigo` (case-
// sensitive) anchors it. When the stored document lacks it, the default is
// rebuilt, merged with the stored values and stored first. Sets Titulo (or
// Descricao), Repeticoes when `repeticoes` is numeric, Exibir and Conteudo,
// then stores. An empty `codigo` (Error 5) and a numeric `repeticoes` outside
// 16 bits (Error 6) are refused before anything is read or written. A
// document that does not load (no connection, the gate, nothing stored)
// changes nothing, quietly. Every other failure raises: a loader error, a
// default that cannot be built or merged, and an entry lacking a child to
// write end before anything is stored; a code that even the default lacks
// (Error 5) ends after the rebuilt default was stored; store failures are
// GravaAplicacaoXML's.
void SalvaTelaAplicacao(bool tela, bool exibir, const std::string& codigo, const std::string& repeticoes,
                        const std::string& texto);

// Carries the values of `source` (the stored document) into `target` (a
// fresh default) by code, the k-th entry of a code into the k-th entry of it;
// target keeps its structure. Raises Error 91,
// naming the code and the child, when a target entry lacks a child the
// source entry has.
void MesclaAplicacaoXML(const xml::Document& source, xml::Document& target);

// The first element of `doc`, in document order, whose whole text is `code`
// (the k-th from 0 when `k` is given).
xml::Node find_anchor(const xml::Document& doc, std::string_view code, size_t k = 0);

// --- the built-in default document ---

// The default document's text, built afresh with the warehouse's look-ups.
// Raises what the database look-up raises.
Variant MontaAplicacaoPadrao();

}  // namespace lumetra
