// What a report cell's text means to a spreadsheet: an amount in reais, a
// plain number, a date, or text. The report model writes every value as
// Brazilian text ("R$ -1.234,50", "1.234", "31/01/2023"); the spreadsheet
// writers turn those back into typed cells so that the visitor can sum and
// sort them, and leave everything else as text. Some lists write a number
// such as 260/2021 as the spreadsheet text form ="260/2021" in their
// spreadsheet and CSV exports, so that it is never read as a date or a sum:
// a spreadsheet cell then holds the text inside the quotes.
#pragma once

#include <string_view>

namespace lumetra::exporter {

struct CellValue {
  enum class Kind { Text, Money, Number, Date } kind = Kind::Text;
  double number = 0;  // Money and Number
  int decimals = 0;   // digits after the decimal mark as written
  bool grouped = false;  // written with "." thousands marks
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool has_time = false;  // Date
  // Text: what the cell holds, the text inside the quotes of the text form
  // (a view into the classified text), else the whole text.
  std::string_view text;
  bool text_form = false;  // the whole text is ="TEXT", no quote inside TEXT
};

// Reads a cell's text. Money is "R$ " and a Brazilian number; a number has
// an optional "-", a whole part grouped by "." in threes (or not grouped)
// and at most 15 digits in all, without leading zeros (codes such as "0012"
// stay text); a date is "DD/MM/YYYY", optionally followed by " HH:MM" or
// " HH:MM:SS", and must exist in the calendar. The text form is text
// whatever TEXT holds. `typed` false (header cells) reads only the text form.
CellValue classify(std::string_view text, bool typed = true);

// Whether a text cell would be read as a formula by an office program when
// opened or edited: it starts with "=", "+", "-", "@", a tab or a carriage
// return (a text of dashes alone, the placeholder for no value, does not).
bool looks_like_formula(std::string_view text);

// Days since 1899-12-30 plus the fraction of the day, as spreadsheets count.
double spreadsheet_serial(const CellValue& date);

}  // namespace lumetra::exporter
