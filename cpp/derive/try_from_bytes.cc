#include "derive/try_from_bytes.h"

namespace qv::derive::try_from_bytes {

Result<TokenStream> derive_try_from_bytes(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

}  // namespace qv::derive::try_from_bytes
