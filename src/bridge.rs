//! The road from the compiler's tokens to the C++ core and back: the input is
//! written into a byte buffer (`wire`), the core expands it through the C ABI,
//! and its output buffer is rebuilt into tokens with the spans it chose.
//! Whatever goes wrong on that road becomes a `compile_error!` at the call
//! site.

mod wire;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::panic::{self, AssertUnwindSafe};

/// The registered macros, numbered as the core's `MacroId`.
#[derive(Clone, Copy)]
#[repr(u32)]
pub(crate) enum MacroId {
    KnownLayout = 1,
    Immutable = 2,
    Project = 3,
    TryFromBytes = 4,
    FromZeros = 5,
    FromBytes = 6,
    IntoBytes = 7,
    Unaligned = 8,
    ByteHash = 9,
    ByteEq = 10,
    SplitAt = 11,
    TestHygienicallyMixedInvariant = 12,
    MostTraits = 13,
    FromZeroes = 14,
    AsBytes = 15,
}

extern "C" {
    fn quarvel_expand(
        macro_number: u32,
        input: *const u8,
        input_len: usize,
        output: *mut *mut u8,
        output_len: *mut usize,
    ) -> i32;
    fn quarvel_free(buffer: *mut u8, len: usize);
}

/// Runs macro `id` of the core over `input`.
pub(crate) fn expand(id: MacroId, input: TokenStream) -> TokenStream {
    // A panic here (the compiler refusing an identifier the core wrote, say)
    // must not take the compilation down with it.
    match panic::catch_unwind(AssertUnwindSafe(|| expand_through_core(id, input))) {
        Ok(Ok(tokens)) => tokens,
        Ok(Err(message)) => compile_error(&message),
        Err(payload) => compile_error(&format!(
            "internal error in the derive: {}",
            panic_message(&*payload)
        )),
    }
}

fn panic_message(payload: &(dyn std::any::Any + Send)) -> &str {
    if let Some(message) = payload.downcast_ref::<&str>() {
        message
    } else if let Some(message) = payload.downcast_ref::<String>() {
        message
    } else {
        "the expansion could not be rebuilt"
    }
}

fn expand_through_core(id: MacroId, input: TokenStream) -> Result<TokenStream, String> {
    let encoded = wire::encode(input);
    let output = CoreBuffer::expand(id, &encoded.bytes)?;
    wire::decode(output.bytes(), &encoded)
        .map_err(|e| format!("internal error in the derive: malformed expansion: {e}"))
}

/// An output buffer owned by the core, released when dropped.
struct CoreBuffer {
    ptr: *mut u8,
    len: usize,
}

impl CoreBuffer {
    fn expand(id: MacroId, input: &[u8]) -> Result<CoreBuffer, String> {
        let mut buffer = CoreBuffer {
            ptr: std::ptr::null_mut(),
            len: 0,
        };
        // SAFETY: `input` is valid for `input.len()` bytes during the call;
        // the core writes only the two out-parameters, which are valid.
        let status = unsafe {
            quarvel_expand(
                id as u32,
                input.as_ptr(),
                input.len(),
                &mut buffer.ptr,
                &mut buffer.len,
            )
        };
        if status != 0 {
            return Err(
                "internal error in the derive: the expansion could not be allocated".into(),
            );
        }
        Ok(buffer)
    }

    fn bytes(&self) -> &[u8] {
        if self.ptr.is_null() {
            return &[];
        }
        // SAFETY: the core returned `ptr` valid for `len` bytes, owned by this
        // value until it is dropped.
        unsafe { std::slice::from_raw_parts(self.ptr, self.len) }
    }
}

impl Drop for CoreBuffer {
    fn drop(&mut self) {
        if !self.ptr.is_null() {
            // SAFETY: `ptr` and `len` came from `quarvel_expand` and are
            // released exactly once.
            unsafe { quarvel_free(self.ptr, self.len) }
        }
    }
}

/// `::core::compile_error! { "message" }` at the call site.
fn compile_error(message: &str) -> TokenStream {
    let tokens: [TokenTree; 8] = [
        Punct::new(':', Spacing::Joint).into(),
        Punct::new(':', Spacing::Alone).into(),
        Ident::new("core", Span::call_site()).into(),
        Punct::new(':', Spacing::Joint).into(),
        Punct::new(':', Spacing::Alone).into(),
        Ident::new("compile_error", Span::call_site()).into(),
        Punct::new('!', Spacing::Alone).into(),
        Group::new(
            Delimiter::Brace,
            TokenTree::from(Literal::string(message)).into(),
        )
        .into(),
    ];
    tokens.into_iter().collect()
}
