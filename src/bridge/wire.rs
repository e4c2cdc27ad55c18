//! The byte format in which tokens cross the C ABI; `cpp/abi/wire.h`
//! describes it and this file mirrors it. Integers are little-endian.
//!
//! Each token is a kind byte and its payload: identifier (raw flag, u32
//! length, text), punctuation (ASCII character, spacing), literal (u32
//! length, text), group open (delimiter), group close. Input token `i`, opens
//! and closes counted, stands at span `i` of the span table; in the output
//! every token is followed by its span: call site, mixed site, or a range
//! `lo..hi` of the span table. Output may also hold a text record (u32
//! length, source text) that stands for whole token trees at the call site,
//! with no span after it: parsed as a string, it gives the same tokens; and
//! an input record (u32 index of an input group's open) that stands for that
//! input group, unchanged, at its own span.

use proc_macro::{
    token_stream, Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree,
};

const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;
const TEXT: u8 = 5;
const INPUT_GROUP: u8 = 6;

const CALL_SITE: u8 = 0;
const MIXED_SITE: u8 = 1;
const INPUT: u8 = 2;

/// An input buffer, the spans its tokens stand at, and its groups with the
/// index of their open, in that order.
pub(super) struct Encoded {
    pub bytes: Vec<u8>,
    pub spans: Vec<Span>,
    pub groups: Vec<(usize, Group)>,
}

/// Writes `input` into the input format. Groups are walked with a stack of
/// token iterators, one per open group, so nesting depth costs no recursion.
pub(super) fn encode(input: TokenStream) -> Encoded {
    let mut out = Encoded {
        bytes: Vec::new(),
        spans: Vec::new(),
        groups: Vec::new(),
    };
    // Each level's iterator, with the span of its closing delimiter (none for
    // the top level).
    let mut levels: Vec<(token_stream::IntoIter, Option<Span>)> = vec![(input.into_iter(), None)];
    while let Some((trees, close_span)) = levels.last_mut() {
        match trees.next() {
            Some(TokenTree::Group(group)) => {
                out.open(&group);
                levels.push((group.stream().into_iter(), Some(group.span_close())));
                out.groups.push((out.spans.len() - 1, group));
            }
            Some(tree) => out.leaf(tree),
            None => {
                if let Some(span) = *close_span {
                    out.close(span);
                }
                levels.pop();
            }
        }
    }
    out
}

impl Encoded {
    fn open(&mut self, group: &Group) {
        self.bytes.push(OPEN);
        self.bytes.push(match group.delimiter() {
            Delimiter::Parenthesis => 0,
            Delimiter::Brace => 1,
            Delimiter::Bracket => 2,
            Delimiter::None => 3,
        });
        self.spans.push(group.span());
    }

    fn close(&mut self, span: Span) {
        self.bytes.push(CLOSE);
        self.spans.push(span);
    }

    fn leaf(&mut self, tree: TokenTree) {
        match &tree {
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let (raw, name) = match text.strip_prefix("r#") {
                    Some(name) => (1, name),
                    None => (0, text.as_str()),
                };
                self.bytes.push(IDENT);
                self.bytes.push(raw);
                self.text(name);
            }
            TokenTree::Punct(punct) => {
                self.bytes.push(PUNCT);
                self.bytes.push(punct.as_char() as u8);
                self.bytes.push(u8::from(punct.spacing() == Spacing::Joint));
            }
            TokenTree::Literal(literal) => {
                self.bytes.push(LITERAL);
                self.text(&literal.to_string());
            }
            TokenTree::Group(_) => unreachable!("groups are opened by `encode`"),
        }
        self.spans.push(tree.span());
    }

    fn text(&mut self, text: &str) {
        let len = u32::try_from(text.len()).expect("a token's text fits in 4 GiB");
        self.bytes.extend_from_slice(&len.to_le_bytes());
        self.bytes.extend_from_slice(text.as_bytes());
    }
}

/// Rebuilds an output buffer into tokens, taking input spans and groups from
/// `input`. Open groups wait on a stack until their close, so nesting depth
/// costs no recursion. Errors describe how the buffer is malformed.
pub(super) fn decode(bytes: &[u8], input: &Encoded) -> Result<TokenStream, String> {
    let mut reader = Reader {
        bytes,
        pos: 0,
        spans: &input.spans,
        groups: &input.groups,
    };
    let mut open: Vec<OpenGroup> = Vec::new();
    let mut top = Level::default();
    while !reader.at_end() {
        let tree = match reader.u8()? {
            IDENT => reader.ident()?,
            PUNCT => reader.punct()?,
            LITERAL => reader.literal()?,
            TEXT => {
                top.push_stream(reader.text_stream()?);
                continue;
            }
            INPUT_GROUP => reader.input_group()?,
            OPEN => {
                let delimiter = reader.delimiter()?;
                let span = reader.span()?;
                open.push(OpenGroup {
                    delimiter,
                    span,
                    outer: std::mem::take(&mut top),
                });
                continue;
            }
            CLOSE => {
                reader.span()?;
                let group = open.pop().ok_or_else(|| reader.error("unbalanced close"))?;
                let inner = std::mem::replace(&mut top, group.outer);
                let mut rebuilt = Group::new(group.delimiter, inner.into_stream());
                rebuilt.set_span(group.span);
                rebuilt.into()
            }
            kind => return Err(reader.error(&format!("unknown token kind {kind}"))),
        };
        top.trees.push(tree);
    }
    if !open.is_empty() {
        return Err(reader.error("unclosed group"));
    }
    Ok(top.into_stream())
}

/// The token trees of one nesting level read so far: streams already made,
/// then trees still to be joined into a stream. Each joining is a call into
/// the compiler, so trees are gathered until a stream must follow them.
#[derive(Default)]
struct Level {
    streams: Vec<TokenStream>,
    trees: Vec<TokenTree>,
}

impl Level {
    fn push_stream(&mut self, stream: TokenStream) {
        self.join_trees();
        self.streams.push(stream);
    }

    fn join_trees(&mut self) {
        if !self.trees.is_empty() {
            let trees = std::mem::take(&mut self.trees);
            self.streams.push(trees.into_iter().collect());
        }
    }

    fn into_stream(mut self) -> TokenStream {
        if self.streams.is_empty() {
            return self.trees.into_iter().collect();
        }
        self.join_trees();
        if self.streams.len() == 1 {
            return self.streams.pop().unwrap_or_default();
        }
        self.streams.into_iter().collect()
    }
}

/// A group whose close is still to come: its delimiter and span, and what
/// the enclosing level held before it.
struct OpenGroup {
    delimiter: Delimiter,
    span: Span,
    outer: Level,
}

struct Reader<'a> {
    bytes: &'a [u8],
    pos: usize,
    spans: &'a [Span],
    groups: &'a [(usize, Group)],
}

impl<'a> Reader<'a> {
    fn at_end(&self) -> bool {
        self.pos == self.bytes.len()
    }

    fn error(&self, what: &str) -> String {
        format!("{what} at byte {}", self.pos)
    }

    fn take(&mut self, n: usize) -> Result<&'a [u8], String> {
        if self.bytes.len() - self.pos < n {
            return Err(self.error("truncated buffer"));
        }
        let bytes: &'a [u8] = self.bytes;
        let taken = &bytes[self.pos..self.pos + n];
        self.pos += n;
        Ok(taken)
    }

    fn u8(&mut self) -> Result<u8, String> {
        Ok(self.take(1)?[0])
    }

    fn u32(&mut self) -> Result<u32, String> {
        let bytes = self.take(4)?;
        Ok(u32::from_le_bytes([bytes[0], bytes[1], bytes[2], bytes[3]]))
    }

    fn flag(&mut self, what: &str) -> Result<bool, String> {
        match self.u8()? {
            0 => Ok(false),
            1 => Ok(true),
            _ => Err(self.error(what)),
        }
    }

    fn text(&mut self) -> Result<&'a str, String> {
        let len = self.u32()? as usize;
        let bytes = self.take(len)?;
        std::str::from_utf8(bytes)
            .map_err(|_| format!("token text is not UTF-8 before byte {}", self.pos))
    }

    fn text_stream(&mut self) -> Result<TokenStream, String> {
        let text = self.text()?;
        text.parse()
            .map_err(|_| format!("text that does not parse before byte {}", self.pos))
    }

    /// The input group whose open is at the index read, with the span that a
    /// group rebuilt from its tokens would get.
    fn input_group(&mut self) -> Result<TokenTree, String> {
        let index = self.u32()? as usize;
        let found = self.groups.binary_search_by_key(&index, |(open, _)| *open);
        let Ok(found) = found else {
            return Err(self.error("not an input group"));
        };
        let mut group = self.groups[found].1.clone();
        group.set_span(self.spans[index]);
        Ok(group.into())
    }

    fn ident(&mut self) -> Result<TokenTree, String> {
        let raw = self.flag("bad raw flag")?;
        let text = self.text()?;
        let span = self.span()?;
        Ok(if raw {
            Ident::new_raw(text, span)
        } else {
            Ident::new(text, span)
        }
        .into())
    }

    fn punct(&mut self) -> Result<TokenTree, String> {
        let ch = self.u8()?;
        if !ch.is_ascii() {
            return Err(self.error("non-ASCII punctuation"));
        }
        let spacing = if self.flag("bad spacing")? {
            Spacing::Joint
        } else {
            Spacing::Alone
        };
        let span = self.span()?;
        let mut punct = Punct::new(char::from(ch), spacing);
        punct.set_span(span);
        Ok(punct.into())
    }

    fn literal(&mut self) -> Result<TokenTree, String> {
        let text = self.text()?;
        let span = self.span()?;
        let mut literal: Literal = text
            .parse()
            .map_err(|_| format!("invalid literal `{text}` before byte {}", self.pos))?;
        literal.set_span(span);
        Ok(literal.into())
    }

    fn delimiter(&mut self) -> Result<Delimiter, String> {
        match self.u8()? {
            0 => Ok(Delimiter::Parenthesis),
            1 => Ok(Delimiter::Brace),
            2 => Ok(Delimiter::Bracket),
            3 => Ok(Delimiter::None),
            _ => Err(self.error("bad delimiter")),
        }
    }

    fn span(&mut self) -> Result<Span, String> {
        match self.u8()? {
            CALL_SITE => Ok(Span::call_site()),
            MIXED_SITE => Ok(Span::mixed_site()),
            INPUT => {
                let lo = self.u32()? as usize;
                let hi = self.u32()? as usize;
                match (self.spans.get(lo), self.spans.get(hi)) {
                    (Some(&first), Some(&last)) => {
                        Ok(if lo == hi { first } else { join(first, last) })
                    }
                    _ => Err(self.error("span index out of range")),
                }
            }
            kind => Err(self.error(&format!("unknown span kind {kind}"))),
        }
    }
}

#[cfg(quarvel_span_join)]
fn join(first: Span, last: Span) -> Span {
    first.join(last).unwrap_or(first)
}

/// Stable compilers cannot join spans: the range starts at its first token.
#[cfg(not(quarvel_span_join))]
fn join(first: Span, _last: Span) -> Span {
    first
}
