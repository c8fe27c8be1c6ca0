// lumetra::Error is the one error type of the component: the host language's
// error number and a description. Methods that report errors as text turn it
// into "Um Erro Ocorreu: ..." at their own boundary; everything else lets it
// propagate. The numbers are the host language's, so callers and the portal
// see the same numbers the original component raised.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumetra {

// Error numbers of the host language that the component raises itself.
enum ErrorNumber : int32_t {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrFileNotFound = 53,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrObjectNotSet = 91,
  kErrInvalidNull = 94,
  kErrCannotCreateObject = 429,
  kErrNoSuchMember = 438,
  kErrArgumentNotOptional = 449,
  kErrWrongArgumentCount = 450,
  // Data-access errors, as the data-access library numbers them.
  kErrDbGeneric = -2147467259,   // 0x80004005: connection and provider errors
  kErrDbCommand = -2147217900,   // 0x80040E14: the command failed on the server
  kErrDbClosed = 3704,           // operation not allowed when the object is closed
  kErrDbEofBof = 3021,           // either BOF or EOF is True
  kErrDbNoField = 3265,          // item not found in the collection
  kErrDbBadArgument = 3001,      // arguments of the wrong type or out of range
  kErrDbNoConnection = 3709,     // the connection is closed or invalid here
};

class Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string description);

  // An error with the standard description of `number`.
  explicit Error(int32_t number);

  int32_t number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int32_t number_;
  std::string description_;
};

// The standard Portuguese description of a host-language error number,
// or "Erro definido pelo aplicativo ou pelo objeto" for one not in the table.
const char* error_description(int32_t number);

}  // namespace lumetra
