#include "derive/project.h"

namespace qv::derive::project {

Result<TokenStream> derive(const Ctx&, Trait) {
  return fail(Span::call_site(),
              "this derive is not supported yet by this version of "
              "quarvel-derive");
}

}  // namespace qv::derive::project
