#include "derive/known_layout.h"

namespace qv::derive::known_layout {

Result<TokenStream> derive(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

}  // namespace qv::derive::known_layout
