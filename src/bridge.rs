//! The road from the compiler's tokens to the C++ core and back: the input is
//! written into a byte buffer (`wire`), the core expands it through the C ABI,
//! and its output buffer is rebuilt into tokens with the spans it chose.
//! Whatever goes wrong on that road becomes a `compile_error!` at the call
//! site.

mod wire;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::panic::{self, AssertUnwindSafe};

extern "C" {
    fn quarvel_expand(
        macro_number: u32,
        input: *const u8,
        input_len: usize,
        output: *mut *mut u8,
        output_len: *mut usize,
    ) -> i32;
    fn quarvel_free(buffer: *mut u8, len: usize);
    #[cfg(test)]
    fn quarvel_macro_name(macro_number: u32, len: *mut usize) -> *const u8;
}

/// Runs the core's macro number `macro_number` (its `MacroId`) over `input`.
pub(crate) fn expand(macro_number: u32, input: TokenStream) -> TokenStream {
    // A panic here (the compiler refusing an identifier the core wrote, say)
    // must not take the compilation down with it.
    match panic::catch_unwind(AssertUnwindSafe(|| {
        expand_through_core(macro_number, input)
    })) {
        Ok(Ok(tokens)) => tokens,
        Ok(Err(message)) => compile_error(&message),
        Err(payload) => compile_error(&panic_report(&*payload)),
    }
}

/// "the derive panicked", with the panic's message when it has one.
fn panic_report(payload: &(dyn std::any::Any + Send)) -> String {
    let message = if let Some(message) = payload.downcast_ref::<&str>() {
        Some(*message)
    } else {
        payload.downcast_ref::<String>().map(String::as_str)
    };
    match message {
        Some(message) => format!("internal error in the derive: the derive panicked: {message}"),
        None => "internal error in the derive: the derive panicked".to_owned(),
    }
}

/// The name that the core registers macro number `macro_number` under.
#[cfg(test)]
pub(crate) fn core_macro_name(macro_number: u32) -> Option<&'static str> {
    let mut len = 0;
    // SAFETY: the core writes only `len`; the pointer it returns is null or
    // valid for `len` bytes for the life of the program.
    let ptr = unsafe { quarvel_macro_name(macro_number, &mut len) };
    if ptr.is_null() {
        return None;
    }
    // SAFETY: see above.
    let bytes = unsafe { std::slice::from_raw_parts(ptr, len) };
    Some(std::str::from_utf8(bytes).expect("macro names are UTF-8"))
}

fn expand_through_core(macro_number: u32, input: TokenStream) -> Result<TokenStream, String> {
    let encoded = wire::encode(input);
    let output = CoreBuffer::expand(macro_number, &encoded.bytes)?;
    wire::decode(output.bytes(), &encoded)
        .map_err(|e| format!("internal error in the derive: malformed expansion: {e}"))
}

/// An output buffer owned by the core, released when dropped.
struct CoreBuffer {
    ptr: *mut u8,
    len: usize,
}

impl CoreBuffer {
    fn expand(macro_number: u32, input: &[u8]) -> Result<CoreBuffer, String> {
        let mut buffer = CoreBuffer {
            ptr: std::ptr::null_mut(),
            len: 0,
        };
        // SAFETY: `input` is valid for `input.len()` bytes during the call;
        // the core writes only the two out-parameters, which are valid.
        let status = unsafe {
            quarvel_expand(
                macro_number,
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

#[cfg(test)]
mod tests {
    use super::panic_report;

    #[test]
    fn a_panic_is_reported_with_its_message_when_it_has_one() {
        let with_str: Box<dyn std::any::Any + Send> = Box::new("index out of bounds");
        let with_string: Box<dyn std::any::Any + Send> = Box::new(String::from("bad ident"));
        let without: Box<dyn std::any::Any + Send> = Box::new(7_u32);
        assert_eq!(
            panic_report(&*with_str),
            "internal error in the derive: the derive panicked: index out of bounds"
        );
        assert_eq!(
            panic_report(&*with_string),
            "internal error in the derive: the derive panicked: bad ident"
        );
        assert_eq!(
            panic_report(&*without),
            "internal error in the derive: the derive panicked"
        );
    }
}
