// The card of one record (a stock movement, an asset, a vehicle): the table
// "tbEmpenho" with its title row over `span` columns and its minimise
// button, a spacer row, body rows of label/value pairs each framed by two
// empty cells, optional blank rows, "</table>". Values are HTML-escaped here.
// A page gets the card's text; an export (tipoArquivo above 0) writes it
// with CR LF into a temporary export file and gets that file's path.
//
// Thread safety: a card is built by one call, on the caller's thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace lumetra {

enum class CardValue {
  Span3,    // <td colspan="3">
  Wide,     // <td colspan="1" style="width:450px;">
  WideBold  // the same, the value in bold
};

// The label cell of the asset and vehicle cards.
inline constexpr const char* kCardLabel = "<td align=\"right\">";

struct CardPair {
  const char* label_open;  // "<td align=\"right\">"
  const char* label;       // "Unidade Gestora" (":&nbsp;" follows)
  CardValue kind;
  std::string value;       // plain text, escaped when written
};

class Card {
 public:
  // The opening, the title row over `span` columns and the spacer row.
  Card(const std::string& title, int span);
  void row(std::initializer_list<CardPair> pairs);
  // The stock card's blank rows after its body.
  void blank_rows(int n);
  // The card with its closing tag.
  std::string close();

 private:
  std::string out_;
};

// The card's opening style piece, shared by the fleet's expense box.
extern const char* const kCardStyle;

// `card` for a page; for an export the path of the file holding it and CR LF.
std::string card_result(const std::string& card, int16_t tipoArquivo);

}  // namespace lumetra
