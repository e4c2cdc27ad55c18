#include "derive/from_bytes.h"

namespace qv::derive::from_bytes {

Result<TokenStream> derive_from_zeros(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

Result<TokenStream> derive_from_bytes(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

}  // namespace qv::derive::from_bytes
