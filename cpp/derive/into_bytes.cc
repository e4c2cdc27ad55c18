#include "derive/into_bytes.h"

namespace qv::derive::into_bytes {

Result<TokenStream> derive_into_bytes(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

}  // namespace qv::derive::into_bytes
