// The table of host-language error descriptions, in Portuguese as the
// portal's visitors read them.
#include "platform/variant/error.h"

namespace lumetra {

// Builds the exception that carries a host-language error number with its text, and supplies the
// Portuguese text when the caller gives only the number. The description is copied into the
// runtime_error base before it is moved into description_, so what() and description() hold the
// same text; bases are initialized before members, which makes the move harmless to the copy.
Error::Error(int32_t number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

// The literal from error_description becomes a std::string here, so the error owns its text.
Error::Error(int32_t number) : Error(number, error_description(number)) {}

// Returns string literals, so the pointer stays valid for the whole program and must not be freed.
const char* error_description(int32_t number) {
  switch (number) {
    case kErrInvalidCall: return "Chamada de procedimento ou argumento inválido";
    case kErrOverflow: return "Estouro";
    case kErrOutOfMemory: return "Memória insuficiente";
    case kErrSubscript: return "Subscrito fora do intervalo";
    case kErrDivisionByZero: return "Divisão por zero";
    case kErrTypeMismatch: return "Tipos incompatíveis";
    case kErrFileNotFound: return "Arquivo não encontrado";
    case kErrPermissionDenied: return "Permissão negada";
    case kErrPathFileAccess: return "Erro de acesso ao caminho/arquivo";
    case kErrPathNotFound: return "Caminho não encontrado";
    case kErrObjectNotSet: return "Variável de objeto ou variável de bloco With não definida";
    case kErrInvalidNull: return "Uso inválido de Null";
    case kErrCannotCreateObject: return "O componente não pode criar o objeto";
    case kErrNoSuchMember: return "O objeto não oferece suporte para esta propriedade ou método";
    case kErrArgumentNotOptional: return "Argumento não opcional";
    case kErrWrongArgumentCount: return "Número de argumentos incorreto ou atribuição de propriedade inválida";
    case kErrDbClosed: return "A operação não é permitida quando o objeto está fechado.";
    case kErrDbEofBof: return "BOF ou EOF é True, ou o registro atual foi excluído.";
    case kErrDbBadArgument: return "Os argumentos são do tipo errado, estão fora do intervalo aceitável ou estão em conflito uns com os outros.";
    case kErrDbNoConnection: return "A conexão não pode ser usada para executar esta operação. Ela está fechada ou é inválida neste contexto.";
    case kErrDbNoField: return "O item não pode ser encontrado na coleção correspondente ao nome ou ordinal solicitado.";
    // kErrDbGeneric and kErrDbCommand have no case above and get this general text too, unless the
    // thrower passes its own description.
    default: return "Erro definido pelo aplicativo ou pelo objeto";
  }
}

}  // namespace lumetra
