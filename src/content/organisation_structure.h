// The organisation structure on Funcoes: the renumbering of its display order
// (the principal entity first, then each entity's subordinates depth-first by
// name), the structure as one JSON document with each body's contacts and the
// programmes and projects of its managing unit, the entities as a result set,
// whether any offers the information service, and the children statement.
// The entity object is written by one writer with two profiles: the
// structure's (with the "SIC" pair and its unit lists) and the site search's.
//
// Thread safety: a Funcoes object is used on the thread that created it.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "services/funcoes.h"

namespace lumetra {

// Renumbers the display order of the selected entities ("0": all; else those
// whose NR_SIC equals `strEsic`) and returns them as the JSON document. The
// walk reads first; every number is then written in one transaction, so a
// failure keeps the previous order whole.
std::string RetornaEstruturaOrganizacional(Funcoes& f, const std::string& strEsic);
// The entities in display order (tipoImpressao 1: those offering the service).
db::RecordsetRef CarregaEntidadeOrganizacional(Funcoes& f, int16_t tipoImpressao);
// True when an entity offers the information service (NR_SIC = 1).
bool existe_Esic(Funcoes& f);
// Leaves in strSQL the statement that reads the entity's direct children
// ordered by name, its id in strSQL_values; runs nothing.
void Verifica_Filhos_Estrutura_Organizacional(Funcoes& f, int32_t CodigoEstruturaOrg);

// The entity object's pairs for the rows of one result set, its columns
// found once: `search` picks the site search's profile (nineteen pairs, the
// last without its comma, then "}"); otherwise the structure's nineteen
// pairs, to which the caller appends the "SIC" pair and its ending.
class EntityWriter {
 public:
  explicit EntityWriter(const db::Recordset& rs);
  void append(std::string& out, const db::Recordset& rs, bool search) const;

 private:
  size_t columns_[19];
};

// The site search's entity object for a row read forward whose first
// nineteen columns are the pairs' columns in order.
void append_search_entity(std::string& out, const db::RowView& row);

}  // namespace lumetra
