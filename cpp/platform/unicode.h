// The Unicode properties that decide what an identifier is: it starts with
// an XID_Start character or `_` and goes on with XID_Continue characters.
// The tables behind these come from the Unicode data (unicode_xid.cc, with
// the script that writes it in tools/unicode/).
#pragma once

namespace qv {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

}  // namespace qv
